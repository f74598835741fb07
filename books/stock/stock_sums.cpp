// Reading warehouse rows into totals.
#include "books/stock/stock_sums.h"

#include "books/common/code_record.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"

namespace kob::stock {

// This returns true for every other character, blank included.
bool countedLetter(char c) { return c != 'B' && c != 'D' && c != 'H' && c != 'L' && c != 'P'; }

namespace {

bool countedClass(char c) { return c == 'A' || c == 'V' || c == 'I' || c == 'C' || c == 'S'; }
bool countedKind(char c) { return c == 'C' || c == 'F' || c == 'G' || c == 'M'; }
// Empty text gives ' ', which fails both countedClass and countedKind, so such a row never counts.
char first(const Value& v) { return v.asText().empty() ? ' ' : v.asText()[0]; }

}  // namespace

// Quantities use the same integer scale as amounts; for example, 2.5 becomes 250.
int64_t hundredths(double v) { return Cents::of(v).count(); }

void StockAmounts::add(const StockAmounts& o) {
  openDebit += o.openDebit;
  openQty += o.openQty;
  openCredit += o.openCredit;
  debit += o.debit;
  credit += o.credit;
  qtyIn += o.qtyIn;
  qtyOut += o.qtyOut;
}

// Each type's answer is cached after the first lookup, including the answer for a type missing
// from the code table, so tabe is read at most once per type.
char WarehouseTypes::of(const std::string& type) {
  auto it = known_.find(type);
  if (it != known_.end()) return it->second;
  const char c = common::codeRecordChar(rt_, "C" + padRight(type, 3), "FILLER", 11);
  known_.emplace(type, c);
  return c;
}

// fieldPos is 1-based, and the stored positions are 0-based indexes for `get`.
RowReader::RowReader(dbf::WorkArea& mag)
    : mag_(mag),
      data_(mag.fieldPos("DATA") - 1),
      caus_(mag.fieldPos("CAUS") - 1),
      cdoc_(mag.fieldPos("CDOC") - 1),
      riga_(mag.fieldPos("RIGA") - 1),
      contip_(mag.fieldPos("CONTIP") - 1),
      codice_(mag.fieldPos("CODICE") - 1),
      sconto_(mag.fieldPos("SCONTO") - 1),
      clifor_(mag.fieldPos("CLIFOR") - 1),
      quant_(mag.fieldPos("QUANT") - 1),
      dare_(mag.fieldPos("DARE") - 1),
      avere_(mag.fieldPos("AVERE") - 1) {}

Date RowReader::date() const { return mag_.get(data_).asDate(); }

bool RowReader::add(WarehouseTypes& types, StockSums& sums) const {
  const char cls = first(mag_.get(cdoc_)), kind = first(mag_.get(contip_));
  if (!countedClass(cls) || !countedLetter(first(mag_.get(riga_))) || !countedKind(kind)) return false;
  const std::string type = padRight(mag_.get(caus_).asText(), 2);
  // A row whose document type has warehouse type 'D' is left out even when its class, letter and
  // kind count.
  if (types.of(type) == 'D') return false;
  StockAmounts a;
  const int64_t debit = Cents::of(mag_.get(dare_).asNumber()).count();
  const int64_t credit = Cents::of(mag_.get(avere_).asNumber()).count();
  const int64_t qty = hundredths(mag_.get(quant_).asNumber());
  if (cls == 'I') {
    a.openDebit = debit;
    a.openQty = qty;
    a.openCredit = credit;
  } else {
    a.debit = debit;
    a.credit = credit;
    if (cls == 'A' || cls == 'C') a.qtyIn = qty;
    else a.qtyOut = qty;
  }
  const std::string code = padRight(mag_.get(codice_).asText(), 6);
  // Every counted row adds to its kind+code+sub total, and only kind M rows also add to the
  // article+party total.
  sums.accounts[{std::string(1, kind), code, padRight(mag_.get(sconto_).asText(), 6)}].add(a);
  if (kind == 'M') sums.parties[{code, padRight(mag_.get(clifor_).asText(), 7)}].add(a);
  // These overall totals cover only counted rows and feed balanced().
  sums.debit += debit;
  sums.credit += credit;
  return true;
}

void readRows(dbf::WorkArea& mag, Date from, Date to, WarehouseTypes& types, StockSums& sums,
              const std::function<void(Date)>& onDate) {
  RowReader row(mag);
  mag.setOrder(1);
  // The seek goes to the dtos of `from` on order 1. The loop then breaks at the first row dated
  // after `to`, which relies on order 1 running by date.
  mag.seek(Value::text(from.dtos()), true, false);
  Date shown;
  for (; !mag.eof(); mag.skip(1)) {
    const Date d = row.date();
    if (d > to) break;
    // `shown` starts empty, so the first counted row fires onDate. After that it fires only when
    // the date changes, and rows that do not count never fire it.
    if (row.add(types, sums) && onDate && d != shown) onDate(shown = d);
  }
}

}  // namespace kob::stock
