// Fuzzes the import of fixed-position invoice files, purchases and sales:
// any bytes give a plan whose documents balance and whose refusals say why.
#include <cstdint>

#include "books/importers/invoice_file_plan.h"
#include "fuzz/importers/reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob::importers;
  static kob::Runtime rt;
  const SourceFile f = fuzz::sourceOf(data, size);
  const PartyFinder none = [](kob::common::PartyKind, const std::string&, const std::string&) {
    return std::optional<FoundParty>();
  };
  for (bool sales : {false, true}) {
    InvoiceSettings s;
    s.sales = sales;
    s.payments = sales;
    s.cash = "100101";
    s.firstCode = "000100";
    const InvoicePlan p = planInvoiceFile(fuzz::contextOf(rt), f, s, fuzz::someLookups(), none);
    fuzz::checkPlan(p.plan, true);
  }
  return 0;
}
