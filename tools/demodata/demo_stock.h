// DemoStock: the stock situation of the demo company's year, computed by
// the stock module's own routine, so that the valuation and the stock
// prints have something to show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoStock {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
