// The balance sheets of the trial balance as last built: by account or by
// ledger (BILANCIO, PRG2311, PRG2312), the IRAP income statement (PRG2314)
// and the statements of one cost centre or sub-account (PRG2315).
#pragma once

#include <string>

#include "books/statements/sheet_lines.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// The two sections of a statement and how each is printed.
struct SheetRun {
  SheetChoice choice;
  std::string layout = "bilanc";
  std::string sheetTitle, incomeTitle;  // "" = that section is not printed
  std::string sheetEmpty, incomeEmpty;  // what to say when no row qualifies ("" = nothing)
};

// Prints both sections from `prs` (open, with `pdc`); false when the table
// holds no "G" record.
bool printSheets(Runtime& rt, const SheetRun& run);

void registerBalanceSheets(Runtime& rt);

}  // namespace kob::statements
