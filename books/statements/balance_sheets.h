// The balance sheets of the trial balance as last built: by account or by
// ledger (BILANCIO, PRG2311, PRG2312), the IRAP income statement (PRG2314)
// and the statements of one cost centre or sub-account (PRG2315).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "books/statements/sheet_print.h"

#include "books/statements/sheet_lines.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// The two sections of a statement and how each is printed.
struct SheetRun {
  SheetChoice choice;
  std::string layout = "bilanc";
  std::string sheetTitle, incomeTitle;  // "" = that section is not printed
  std::string sheetEmpty, incomeEmpty;  // what to say when no row qualifies ("" = nothing)
  // The column headings of a section (true: the balance sheet); none = one column.
  std::function<void(SectionPrint&, bool sheet)> headings;
};

// The right of the statements and their tables "semnet", "tabe", "pdc" and
// `prs` (exclusively); false (the user told) when either fails.
bool openStatementTables(Runtime& rt);

// Prints both sections of the records with `pdc` open, the period of
// PERIODO (declared by the caller).
void printSheets(Runtime& rt, PrivateScope& scope, const std::vector<ExcessRecord>& records, const SheetRun& run);

// Prints both sections from `prs` (open, with `pdc`); false when the table
// holds no "G" record.
bool printSheets(Runtime& rt, const SheetRun& run);

void registerBalanceSheets(Runtime& rt);

}  // namespace kob::statements
