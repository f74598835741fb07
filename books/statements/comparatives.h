// The comparative balance sheets: with the previous year (PRG23131, layout
// "bcompar") and with the last five years (PRG23132, layout "bcompa5"),
// each earlier year's figures from that year's folder of the company
// (year_column.h), the heading saying where they come from.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/statements/sheet_lines.h"
#include "books/statements/sheet_source.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// The records of several trial balances side by side, one column each (in
// the order given), by account, name and sub-account in key order (the
// records of one column have one amount each).
std::vector<ExcessRecord> sideBySide(const std::vector<std::vector<ExcessRecord>>& columns);

// Whether a stamp covers the whole calendar year (1 January to 31 December).
bool wholeYear(const SheetPeriod& p);

void registerComparatives(Runtime& rt);

}  // namespace kob::statements
