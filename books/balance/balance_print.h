// The menu entry "Contabile generale" of "Situazione" (PRG21) builds the
// trial balance of a period and prints it with layout "sitcon"; the print
// of the table as last built is shared with the views of "Contabile
// particolare" (partial_views.h); AZNOME is the company name of the titles,
// CARTELLADATI the current data folder of the footers.
#pragma once

#include <string>

#include "books/balance/statement_lines.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::balance {

// The user right of the statements.
inline constexpr int kStatementsRight = 7;

// AZNOME: DESCR + " " + FILLER of company setting "A000", trimmed.
std::string companyName(Runtime& rt);
void registerBalancePrints(Runtime& rt);

// What to print of `prs` and where: the layout ("sitcon", "sitcos",
// "sidcon"), the lines' options (the names are filled in when empty), the
// device ("*" = ask) and the file.
struct StatementPrint {
  std::string layout = "sitcon";
  StatementOptions options;
  Value device = Value::text("*");
  std::string file;
};

// Prints the lines of `prs` (open under that alias) with the privates of
// `scope` (TITOLO; PERIODO is set from the period stamp). Without a usable
// period it tells the user and answers false; with no record of the type
// it prints nothing; with records but no line it says "Non esistono schede
// aperte".
bool printStatement(Runtime& rt, PrivateScope& scope, StatementPrint p);

}  // namespace kob::balance
