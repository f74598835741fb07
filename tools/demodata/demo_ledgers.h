// DemoLedgers: the demo company's journal book printed up to page 120 on its
// final paper (the next print starts at page 121), stored through the
// book's own counter, and its customer payments re-linked to their open
// items through the journal's re-link. A second run changes nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoLedgers {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
