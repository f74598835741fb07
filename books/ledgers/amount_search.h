// The amount search (PRG133): the journal rows of a given amount in a
// period, of one account or of every account, as a list whose document and
// party cells lead on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct AmountSearch {
  Date from, to;
  Cents amount;
  std::string kind, code;  // blank kind: every account
};

// The record numbers of `mov` whose debit + credit is the amount, in date
// order (by account and date with an account).
std::vector<uint32_t> amountRows(Runtime& rt, const AmountSearch& s);

void amountSearchScreen(Runtime& rt);

}  // namespace kob::ledgers
