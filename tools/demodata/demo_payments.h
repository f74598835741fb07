// DemoPayments: the demo company's March: a professional's invoice with a
// withholding tax and a fund contribution (fee 1,000.00 + contribution
// 40.00, VAT 22 %, withholding 20 %), written through the invoice save
// routine, and payments through the journal's save: the first February
// sale paid in full, the second in part (200.00), and the professional's
// invoice paid with its withholding (copied onto the payment).
// A company that already has the professional is left as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoPayments {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
