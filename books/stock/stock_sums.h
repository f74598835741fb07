// The totals of warehouse rows: per kind + code + sub-account (the
// situation's `mrs`, the monthly `mrg`) and per article + party (`mrd`,
// `mrm`), and the rule of which rows count. The live reading of a period
// and the freezing of a month share both, so that a month gives the same
// stock and valuation frozen or open: a row counts when its class is one
// of A, V, I, C, S, its letter is not B, D, H, L or P, its kind is C, F, G
// or M and its document type's warehouse type is not "D"; class I rows are
// the opening stock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::stock {

// Amounts in cents, quantities in hundredths.
struct StockAmounts {
  int64_t openDebit = 0, openQty = 0, openCredit = 0, debit = 0, credit = 0, qtyIn = 0, qtyOut = 0;
  void add(const StockAmounts& o);
};

using AccountKey = std::tuple<std::string, std::string, std::string>;  // kind, code, sub
using PartyKey = std::pair<std::string, std::string>;                  // article, party

struct StockSums {
  std::map<AccountKey, StockAmounts> accounts;
  std::map<PartyKey, StockAmounts> parties;
  int64_t debit = 0, credit = 0;  // of the rows read
  bool balanced() const { return debit == credit; }
};

// The warehouse type of each document type (code table "C" + type, FILLER
// 11), read once from `tabe`.
class WarehouseTypes {
 public:
  explicit WarehouseTypes(Runtime& rt) : rt_(rt) {}
  char of(const std::string& type);

 private:
  Runtime& rt_;
  std::unordered_map<std::string, char> known_;
};

// The columns of `mag` a reading needs, found once.
class RowReader {
 public:
  explicit RowReader(dbf::WorkArea& mag);
  Date date() const;
  // Adds the current row when it counts; whether it did.
  bool add(WarehouseTypes& types, StockSums& sums) const;

 private:
  dbf::WorkArea& mag_;
  int data_, caus_, cdoc_, riga_, contip_, codice_, sconto_, clifor_, quant_, dare_, avere_;
};

// Adds the rows of `mag` dated from..to (order 1), telling `onDate` each
// new date of a counted row.
void readRows(dbf::WorkArea& mag, Date from, Date to, WarehouseTypes& types, StockSums& sums,
              const std::function<void(Date)>& onDate = {});

int64_t hundredths(double v);
// Whether a row of that letter counts in the stock (not B, D, H, L, P).
bool countedLetter(char c);

}  // namespace kob::stock
