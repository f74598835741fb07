// DemoParties: the customers, suppliers, carrier and articles of the demo
// company, written through the master-data save routine (PartySave: the
// rules of their forms), with valid VAT numbers and fiscal codes and their
// municipalities. The invoices of demo_invoices.h name these parties. A
// company that already has parties is left as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoParties {
 public:
  // A valid VAT number beginning with the 10 digits `first10`.
  static std::string vatNumber(const std::string& first10);

  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
