// StatementLines: the lines of the trial-balance prints from the table
// `prs`, for one account type (TARCH), column by column:
//   "sitcon": one line per account with its sub-accounts summed: code and
//     name, then "Progr.Dare", "Progr.Avere", "Ecced.Dare", "Ecced.Avere"
//     (the excess computed from the line's summed progressives);
//   "sitcos": as "sitcon" with the opening debit and credit first and the
//     progressives less the opening ones; the excess from the progressives
//     including the opening ones;
//   "sidcon": one line per sub-account (records without one are left out)
//     under a heading per account (code and name), the columns of
//     "sitcon" and "Totale mastro :" per account.
// In "sitcon" and "sitcos" chart accounts ("G") stand indented under the
// heading of their 4-digit group (code and the group's name), each group
// closed by "Totale mastro :". All end with "Totali  :". A total is the sum
// of the column above it, excess columns included.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbf/work_area.h"

namespace kob::balance {

inline constexpr size_t kNameColumns = 51;  // code and name before the amounts

struct StatementLine {
  enum class Kind { heading, account, total, blank };
  Kind kind = Kind::blank;
  std::string code;  // the code column (indented under a group), or the total's label
  std::string name;  // cut so that code, a blank and name fit kNameColumns
  // Accounts and totals: the printed amounts in column order (the opening
  // debit and credit first in "sitcos"), the excess debit and credit last.
  std::vector<int64_t> amounts;
};

enum class StatementKind { perAccount, withOpening, perSubAccount };

struct StatementOptions {
  std::string type = "G";   // TARCH
  StatementKind kind = StatementKind::perAccount;
  bool openOnly = false;    // accounts whose debit differs from their credit
  std::string subAccount;   // perSubAccount: only this sub-account ("" = all)
  // Accounts kept (the party filters); none = all.
  std::function<bool(const std::string& code)> keep;
  // Sort key of an account (the alphabetical order); none = by code.
  std::function<std::string(const std::string& code)> sortKey;
  // Name of an account, or of its sub-account when `sub` is not empty.
  std::function<std::string(const std::string& type, const std::string& code, const std::string& sub)> name;
};

std::vector<StatementLine> statementLines(dbf::WorkArea& prs, const StatementOptions& o);

// Whether `prs` holds any record of the type.
bool holdsType(dbf::WorkArea& prs, const std::string& type);

}  // namespace kob::balance
