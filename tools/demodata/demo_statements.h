// DemoStatements: what the financial statements need in the demo company:
// its cash and bank accounts (group 16) marked for the cash flow, and a
// "CEE" and an "XBR" reclassification scheme made from the groups of its
// chart (one row per group, the totals of assets and liabilities with the
// year's result, the income statement); the pilot company of the year gets
// the same "XBR" scheme, so that the demo company's is aligned with it.
// Written through the scheme editor's own save; a second run changes
// nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoStatements {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
