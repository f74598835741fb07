// DemoVatComm: the demo company's daily receipts of May: three closures of a
// telematic cash register (two on the 4th, one with a VAT nature on the
// 6th) imported through the receipts import, which writes the day
// documents "PX" and the month's sales document "VX". A company whose May
// already has its sales document is left as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoVatComm {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
