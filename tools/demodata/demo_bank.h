// DemoBank: a bank statement of January of the demo company: its bank
// account in the code table, a workbook of four rows kept with the
// statement, the rows imported and matched to their accounts, and each
// matched row booked as a journal document, all through the bank module's
// own routines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoBank {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
