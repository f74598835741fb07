// The balance check of the journal: per day of a period the debit and credit
// totals, and the documents whose debit and credit differ; for one account,
// its daily totals with the progressive balance. Rows B, D, H, L and P
// (memo rows) are left out. The lines are what layout "quadra" prints.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct BalanceCheckRequest {
  std::string alias = "mov";
  Date from, to;
  std::string kind, code;  // blank kind: the whole journal
};

// RIGAQUAD: the label, then debit, credit and balance (default debit -
// credit), each after 6 blanks with picture "@ZE 99,999,999,999.99".
std::string balanceLine(Runtime& rt, const std::string& label, Cents debit, Cents credit,
                        std::optional<Cents> balance = std::nullopt);

// The lines of the check; nothing when no row lies in the range. The table's
// order is left at 1.
std::optional<std::vector<std::string>> balanceCheckLines(Runtime& rt, const BalanceCheckRequest& r);

// QUADRA: the check printed (layout "quadra", device "*"), or the box saying
// there is nothing to check.
void balanceCheck(Runtime& rt, const BalanceCheckRequest& r);

// PRG134: the form "quadrpn" and the check, until Esc.
void balanceCheckScreen(Runtime& rt);

}  // namespace kob::ledgers
