// StatementLines: the lines of the trial-balance print (layout "sitcon",
// 132 columns) from the table `prs`: one line per account of one type with
// its sub-accounts summed ("Codice", "Conto", "Progr.Dare", "Progr.Avere",
// "Ecced.Dare", "Ecced.Avere", the excess computed from the line's summed
// progressives); chart accounts ("G") indented under the heading of their
// 4-digit group (code and the group's name) and followed by "Totale mastro
// :"; the final "Totali  :". The debit and credit of each account line are
// kept beside the lines for the page carry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbf/work_area.h"

namespace kob::balance {

struct StatementLine {
  std::string text;
  int64_t debit = 0, credit = 0;  // of account lines only
};

struct StatementOptions {
  std::string type = "G";   // TARCH
  bool openOnly = false;    // accounts whose debit differs from their credit
  std::function<std::string(const std::string& type, const std::string& code)> name;
  std::function<std::string(int64_t cents)> money;
};

std::vector<StatementLine> statementLines(dbf::WorkArea& prs, const StatementOptions& o);

}  // namespace kob::balance
