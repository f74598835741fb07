// DemoImport: the outside files the demo company takes in through the
// importers' own routines: a cash journal of June (three fixed-position
// lines) and a bank statement of July (a tab-separated export of three
// rows, one of them on an account the chart lacks, booked on the suspense
// account), each read, planned and written document by document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoImport {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
