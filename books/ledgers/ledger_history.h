// The history of an account over several years (PRG123): the rows of the
// account (memo rows "L" and class "S" left out) of each year's journal,
// read from that year's folder beside the current one (the company folder
// of the same name under the data root's year folders), gathered in year
// order into a private table that takes the journal's alias, and shown
// with MASTRINO from 1 January of the first year to 31 December of the
// last, without carry forward or filter. The current journal is opened
// again at the end.
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct HistoryRequest {
  std::string account, sub;
  int fromYear = 0, toYear = 0;
  Value device = Value::text("*");
  bool print = false;
};

// False (after the message) when a year's folder or journal is missing.
bool historyLedger(Runtime& rt, const HistoryRequest& r);

}  // namespace kob::ledgers
