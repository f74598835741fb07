// The comparative balance sheets: with the previous year (PRG23131, layout
// "bcompar") and with the last five years (PRG23132, layout "bcompa5"),
// each year's trial balance `prs` read from that year's folder of the
// company (yearFolder of books/common).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/statements/sheet_lines.h"
#include "books/statements/sheet_source.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// The "G" records and the stamp of the trial balance of a company-and-year
// folder; none when the folder or its table is missing.
struct YearTable {
  std::vector<ExcessRecord> records;
  std::optional<SheetPeriod> period;
};
std::optional<YearTable> yearTable(Runtime& rt, const std::string& folder);

// The records of several trial balances side by side, one column each (in
// the order given), by account, name and sub-account in key order (the
// records of one column have one amount each).
std::vector<ExcessRecord> sideBySide(const std::vector<std::vector<ExcessRecord>>& columns);

// Whether a stamp covers the whole calendar year (1 January to 31 December).
bool wholeYear(const SheetPeriod& p);

void registerComparatives(Runtime& rt);

}  // namespace kob::statements
