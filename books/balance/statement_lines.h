// StatementLines: the lines of the trial-balance prints from the table
// `prs`, for one account type (TARCH):
//   "sitcon" (132 columns): one line per account with its sub-accounts
//     summed: code and name in 51 columns, then "Progr.Dare",
//     "Progr.Avere", "Ecced.Dare", "Ecced.Avere" (the excess computed from
//     the line's summed progressives);
//   "sitcos" (165 columns): as "sitcon" with the opening debit and credit
//     first and the progressives less the opening ones; the excess from the
//     progressives including the opening ones;
//   "sidcon" (132 columns): one line per sub-account (records without one
//     are left out) under a heading per account (code and name), the
//     columns of "sitcon" and "Totale mastro :" per account.
// In "sitcon" and "sitcos" chart accounts ("G") stand indented under the
// heading of their 4-digit group (code and the group's name), each group
// closed by "Totale mastro :". All end with "Totali  :". Each account line
// keeps its printed amounts beside its text for the page carry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbf/work_area.h"

namespace kob::balance {

inline constexpr size_t kNameColumns = 51;  // code and name before the amounts

struct StatementLine {
  std::string text;
  // The printed amounts of an account line (0 on headings and totals):
  // opening debit and credit ("sitcos" only), debit and credit.
  int64_t openDebit = 0, openCredit = 0, debit = 0, credit = 0;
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
  std::function<std::string(int64_t cents)> money;
};

std::vector<StatementLine> statementLines(dbf::WorkArea& prs, const StatementOptions& o);

// Whether `prs` holds any record of the type.
bool holdsType(dbf::WorkArea& prs, const std::string& type);

}  // namespace kob::balance
