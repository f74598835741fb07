// SchemeEvaluation: the evaluation of a reclassification scheme of `rcl`
// (ELABORABILANCIO): every row of the type in ascending row number, its
// formula over the trial balance `prs` (chart `pdc` for the groups' types),
// the accounts used recorded in `prr`, the fixed rounding rows of "CEE" and
// "XBR", the values that changed written back into VALAC with the used
// accounts in one all-or-nothing write.
// A row refers to a row further down through the value the previous
// evaluation left there.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/statements/scheme_formula.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// The rows of a scheme's type as evaluated: row number to value.
using RowValues = std::map<std::string, double>;

// The fixed rounding rows of "CEE" and "XBR" applied to the values (other
// types untouched).
void applyRoundingRows(const std::string& type, RowValues& values);

// A value as a scheme of the type stores it: whole euros for "CEE" and
// "XBR", cents otherwise.
double storedValue(const std::string& type, double value);

// One account used by a row, as `prr` records it.
struct UsedAccount {
  std::string row, code;
  double debit = 0, credit = 0;
};

struct SchemeRun : common::Outcome {
  bool found = false;               // the type has records
  std::string anomalies;            // accounts whose balance is on the wrong side
  std::vector<std::string> alerts;  // the formulas' errors and divisions by 0, one text each
  RowValues values;
  std::vector<UsedAccount> used;
};

// The accounts of a prefix (SOMMAPRG): their summed excess, the group's
// type; each counted account goes into `used` under `row` and, when its
// balance is on the wrong side for the group, into `anomalies`.
AccountSum sumPrefix(Runtime& rt, const std::string& prefix, const std::string& subFilter, const std::string& row,
                     std::string& anomalies, std::vector<UsedAccount>& used);

// Needs `rcl`, `prs`, `pdc` and `prr` open; `subFilter` is CODSCO.
SchemeRun evaluateScheme(Runtime& rt, const std::string& type, const std::string& subFilter);

}  // namespace kob::statements
