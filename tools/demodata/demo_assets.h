// DemoAssets: the demo company's fixed assets, a dozen in three categories
// (equipment, furniture, office machines): one depreciated at half the rate
// in its first year, an inventory number with a sub-item, one disposed in
// the year, the earlier ones with their fund carried as last year's quota;
// then the year's depreciation computed at 31 December and booked as the
// adjusting documents ZA 000001 and 000002, all through the assets' own
// save routines. A company that already has assets is left as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoAssets {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
