// DemoWarehouse: the demo company's warehouse documents of April, saved
// through the warehouse's own save routines: lots of the articles, a goods
// received note, two delivery notes, a customer order and a goods invoice
// (its warehouse rows written with its journal rows). A company whose
// warehouse table already holds rows is left as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoWarehouse {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
