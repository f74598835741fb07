// DemoExchange: the demo company's e-invoices from elsewhere, in May (after
// its last sale of April, before the dates the walks type):
//  - a purchase order of a public office (NSO) read from the folder
//    "ordini" as F7 of the sales form reads it (its buyer made a customer),
//    invoiced through the invoice save routine and linked to the sale
//    (register `boe`, the file moved to "ordini/acquisiti"); a second order
//    left waiting in "ordini";
//  - two issued e-invoices of another program left in the folder "vendite"
//    for the mass import of issued invoices.
// A company whose order is already linked is left as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoExchange {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
