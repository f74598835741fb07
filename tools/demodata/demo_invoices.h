// DemoInvoices: sales and purchase invoices of February for the demo
// company, written through the invoice save routine: sales at several
// rates, a split payment, a credit note, a purchase under reverse charge
// (with the company itself, customer "000900", as automatic account 034), a
// purchase with non-deductible VAT and, when a folder of received
// e-invoices is given, purchases whose rows come from a few of those files
// (read in place: the files stay where they are and the register is left
// alone). The parties are those of demo_parties.h; the company's own
// address and VAT number fill its empty settings; the sales get their
// e-invoices, stored in the register and written to the company's e-invoice
// folder.
// A company whose journal already holds invoices is left as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoInvoices {
 public:
  static bool add(Runtime& rt, std::string_view year, const std::string& receivedFolder,
                  std::vector<std::string>& report);
};

}  // namespace kob::demodata
