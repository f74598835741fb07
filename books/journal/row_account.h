// The account of a journal row as the grid and the save read it: a chart
// account ("G", table `pdc`, key the 6-digit code) or a party ("C", "F",
// "D", table `ana`, key kind + code), with its name, its sub-account flag
// and, for chart accounts, the chart type. The tables' order and record are
// left as they were.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::journal {

struct RowAccount {
  bool found = false;
  std::string name, subFlag, chartType;
};

// The account `kind` + `code`; not found when its table is not open.
RowAccount accountOf(Runtime& rt, const std::string& kind, const std::string& code);

}  // namespace kob::journal
