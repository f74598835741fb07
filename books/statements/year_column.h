// An earlier year's column of the comparative balance sheets, and the line
// that says where its figures come from.
//
// The column is that year's trial balance `prs` as last built, when its
// stamp says it was built without the closing entries (or the year holds
// none). When the stamp says the closing was included ("includo BC: S"),
// or the table does not say how it was built and the year holds its
// closing, or the table has no stamp, the column would show the balances
// after the closing (all nil): the year's balances are then built again
// from that year's journal, closing left out, in a work table of the
// temporary folder. That year's own `prs` stays as the user built it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/statements/sheet_lines.h"
#include "books/statements/sheet_source.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

struct YearColumn {
  std::vector<ExcessRecord> records;
  std::optional<SheetPeriod> period;  // of the figures shown
  bool rebuilt = false;               // built again from the journal
  std::string source;                 // where the figures come from (for the heading)
  std::string brief;                  // the same in short ("del dd/mm/yyyy hh:mm senza chiusura")
  std::string problem;                // the figures could not be had: why (nothing else is set)
};

// The column of `year` for the current company; nothing when that year's
// folder or its trial balance is missing. Expects no table open under the
// aliases "mov", "prs" and "ana" (a rebuild uses them) and leaves every
// table closed.
std::optional<YearColumn> yearColumn(Runtime& rt, int year);

}  // namespace kob::statements
