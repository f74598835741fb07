// What the balance sheets read: the "G" records of the trial balance `prs`
// with their excess, its period stamp, and the chart of accounts `pdc`
// (type, name, IRAP flag), all through tables already open under those
// aliases.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/statements/sheet_lines.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::statements {

struct SheetPeriod {
  Date first, last;
  // "Dal dd/mm/yyyy al dd/mm/yyyy".
  std::string text() const;
};

// How the table was built, from its stamp: the mode letter of the build
// ("N" closing left out, "S" included, "T", "W"; blank when the stamp does
// not say), the day and the time (hhmm) of the build.
struct StampBuild {
  char mode = ' ';
  Date builtOn;
  int builtAt = 0;
};

// The "G" records in key order; none when the table holds none.
std::vector<ExcessRecord> excessRecords(dbf::WorkArea& prs);
// The period stamp (the record with a blank type, first in key order).
std::optional<SheetPeriod> stampPeriod(dbf::WorkArea& prs);
// The build marks of the stamp (ADARE the day, AAVERE the time, EDARE the
// mode 1 to 4 for "N", "S", "T", "W"); blank when there is no stamp.
StampBuild stampBuild(dbf::WorkArea& prs);

// The chart read through `pdc` (order 1, by code).
SheetChart chartOf(dbf::WorkArea& pdc);
// The field of the chart record of a code ("" when none).
std::string chartField(dbf::WorkArea& pdc, const std::string& code, std::string_view field);

}  // namespace kob::statements
