// PRG2322: the reclassified statement of a scheme ("Stampa"): the scheme
// evaluated over the trial balance as last built, its rows printed with
// the previous year's values (layout "bilric", or "bilricb" for stamped
// paper), then, when asked, the reconciliation of the accounts to the rows
// (layout "prorac") with the accounts that no row uses.
#pragma once

#include <string>
#include <vector>

#include "books/statements/scheme_eval.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// One row of a scheme as printed.
struct SchemeLine {
  std::string row, text;
  bool formula = false;
  double current = 0, previous = 0;
};

// Whether a row prints: STAMPA "S" always, "N" never, blank when it has a
// number and a value in either year.
bool rowPrints(const std::string& stampa, const std::string& row, double current, double previous);

// A line of the reconciliation: "R" a row (number, text, value), "A" an
// account (code, name, excess debit and credit), "T" a row's total
// ("Totale: " and the balance), "G" the grand totals.
struct ReconLine {
  char kind = 'R';
  std::string code, text;
  double debit = 0, credit = 0;
};

// The reconciliation of the accounts used (in the order of the evaluation)
// and of the accounts with a balance no row used (their row "!!!!!").
std::vector<ReconLine> reconciliation(const std::vector<SchemeLine>& rows, const std::vector<UsedAccount>& used,
                                      const std::function<std::string(const std::string&)>& accountName);

void registerSchemePrint(Runtime& rt);

}  // namespace kob::statements
