// Fuzzes the reading of a received invoice: any bytes parse or are refused
// with a reason; a parsed document gives its facts, its check and the
// values of the purchase form without a fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "books/einvoice/xml_document.h"
#include "books/felimport/import_values.h"
#include "books/felimport/invoice_facts.h"
#include "books/invoices/received_invoice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  einvoice::XmlDocument doc;
  std::string problem;
  if (!doc.parse(text, problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  const felimport::InvoiceFacts facts(doc);
  (void)facts.buyerVat();
  (void)facts.supplierName();
  (void)felimport::upperText(facts.supplierName());
  for (kob::xml::Node body : facts.bodies()) {
    (void)facts.date(body);
    (void)facts.total(body);
    (void)invoices::ReceivedInvoice::problem(doc, body);
    (void)felimport::ImportValues::of(doc, body, [](const std::string&) { return 0.0; });
  }
  (void)einvoice::xsDate(text.substr(0, 40));
  return 0;
}
