// The anti-money-laundering list: across the companies of the current year
// that the logged-in user may read, the movements of the cash account of
// 1,000.00 or more. The cash account of a company is its automatic account
// 001 when set, else the first 6-digit account of the chart whose name holds
// "CASSA "; opening and closing entries (BA, BC) are no cash movements.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct CashScan {
  std::vector<std::string> lines;    // the printed lines
  std::vector<std::string> skipped;  // company folders the user may not read
};

// Walks the companies of `year`; with `responsible` not blank only the
// companies of that short name. `stop` tells the user why one company is
// left out (its tables cannot be opened, it has no cash account) and the walk
// goes on. The current company's tables, data folder and code are put back.
CashScan scanCashMovements(Runtime& rt, const std::string& year, const std::string& responsible,
                           const std::function<void(const std::string&)>& stop);

// PRG136: the form, the walk and the print.
void antiMoneyLaundering(Runtime& rt);

}  // namespace kob::ledgers
