// The balance sheets' prints: a section's lines handed to a layout as
// private arrays, one per column (aTipo "H" heading, "A" account, "T" total,
// "B" blank; aCodice, aConto, aImpDa, aImpAv of the first column, and aDa,
// aAv with the debit and credit of every column of each line; nRiga at 1),
// with the side headings cDaTit and cAvTit and the title TITOLO.
#pragma once

#include <string>
#include <vector>

#include "books/statements/sheet_lines.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::statements {

// The user right of the statements.
inline constexpr int kStatementsRight = 7;

struct SectionPrint {
  std::string layout = "bilanc";
  std::string title;
  std::string debitHeading, creditHeading;  // "ATTIVO "/"PASSIVO" or "  COSTI"/"  RICAVI"
  // The headings of each column (aTitDa, aTitAv) and the companies' heading
  // of the multi-company layouts (cAziende).
  std::vector<std::string> columnDebit, columnCredit;
  std::string companies;
  Value device = Value::text("*");
};

// The headings of a section of types "12" (balance sheet) or "34".
SectionPrint sectionHeadings(bool balanceSheet);

// Prints the section (closed by its balancing lines) with the privates of
// `scope` (PERIODO already declared).
void printSection(Runtime& rt, PrivateScope& scope, const Section& section, const SectionPrint& p);

// AZNOME through its registered name; " " when not available.
std::string companyName(Runtime& rt);

}  // namespace kob::statements
