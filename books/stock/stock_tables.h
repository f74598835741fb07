// The warehouse progressive tables as totals: the frozen months of `mrg`
// and `mrm` read into totals, the situation tables `mrs`, `mrd` and `mrt`
// written from them, and the period record of `mrs` (blank key, DARE and
// AVERE the first and last day as yyyymmdd) that says the situation is
// complete. Writes go straight to these work tables (opened exclusively);
// false when one fails.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "books/stock/stock_sums.h"
#include "books/stock/valuation.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::stock {

inline constexpr const char* kMonthTotal = "000000";

// Adds the records of `mrg` (accounts) or `mrm` (parties) of the months
// first..last whose flag is not "N"; month totals and kind "D" left out.
void readFrozenAccounts(dbf::WorkArea& mrg, int first, int last, const std::string& flags, StockSums& sums);
void readFrozenParties(dbf::WorkArea& mrm, int first, int last, const std::string& flags, StockSums& sums);

// `mrs` and `mrd` replaced by the totals; with `excess` the excess fields
// of `mrs` as well.
bool writeAccounts(dbf::WorkArea& mrs, const StockSums& sums, bool excess);
bool writeParties(dbf::WorkArea& mrd, const StockSums& sums);
bool writePeriod(dbf::WorkArea& mrs, Date first, Date last);
// The period of a complete situation; nothing when `mrs` has no period record.
std::optional<std::pair<Date, Date>> periodOf(dbf::WorkArea& mrs);
// `mrt` replaced by the article totals with their valuation.
bool writeValuation(dbf::WorkArea& mrt, const StockSums& sums);
// The closing quantity and its values (QFIN, MEDIO, FIFO, LIFO) of the
// current record of `mrt`, from the totals `s`.
void putValuation(dbf::WorkArea& mrt, const StockAmounts& s);
// Adds `s` to the record of `key` (order 1 of a situation table, `fields`
// its key fields in order), appended with those keys when missing.
bool addToRecord(dbf::WorkArea& t, const std::vector<std::pair<const char*, std::string>>& fields,
                 const StockAmounts& s);
// The totals of one record of a progressive table.
StockAmounts amountsOf(dbf::WorkArea& a);
void putAmounts(dbf::WorkArea& a, const StockAmounts& s);
StockMoves movesOf(const StockAmounts& a);

}  // namespace kob::stock
