// Fuzzes the reading of a received invoice's figures: any bytes that parse
// give the summary and the lines rate by rate without a fault; the VAT of a
// rate spread over its rows adds up to the summary's, and when the rest is
// within a cent a row, no row is more than a cent from what its rate gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "books/einvoice/xml_document.h"
#include "books/invoices/received_invoice.h"
#include "books/invoices/received_summary.h"
#include "platform/core/cents.h"

namespace {

using kob::invoices::RateFigures;
using kob::invoices::ReceivedSummary;
using kob::invoices::VatLine;

// The rows of a rate spread as the import does; checks the invariants.
void spreadChecked(const RateFigures& f, const std::vector<int64_t>& taxables) {
  if (f.rate < 0 || f.rate > 1000 || std::llabs(f.vat) > 100000000000LL) return;
  std::vector<VatLine> rows(taxables.size());
  std::vector<VatLine*> pointers;
  int64_t own = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].taxable = kob::Cents::whole(taxables[i]).amount();
    own += kob::Cents::whole(taxables[i]).percent(f.rate).count();
    pointers.push_back(&rows[i]);
  }
  ReceivedSummary::spreadVat(pointers, f.rate, f.vat);
  int64_t sum = 0;
  const bool withinRows = std::llabs(f.vat - own) <= static_cast<int64_t>(rows.size());
  for (const VatLine& l : rows) {
    const int64_t vat = kob::Cents::of(l.vat).count();
    sum += vat;
    const int64_t byRate = kob::Cents::of(l.taxable).percent(f.rate).count();
    if (withinRows && std::llabs(vat - byRate) > 1) std::abort();
  }
  if (!rows.empty() && sum != f.vat) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  einvoice::XmlDocument doc;
  std::string problem;
  if (!doc.parse(text, problem)) return 0;
  for (kob::xml::Node body : invoices::ReceivedInvoice::bodies(doc)) {
    (void)ReceivedSummary::missing(doc, body);
    const std::vector<RateFigures> figures = ReceivedSummary::figures(doc, body);
    for (const RateFigures& g : ReceivedSummary::taxableGaps(figures))
      if (std::llabs(g.taxable - g.lines) <= ReceivedSummary::kTaxableTolerance) std::abort();
    if (const RateFigures* off = ReceivedSummary::vatOff(figures)) (void)off->name();
    for (const RateFigures& f : figures) {
      if (std::llabs(f.taxable) > 100000000000LL || std::llabs(f.lines) > 100000000000LL) continue;
      // The lines' total and the gap as two rows, the way the import builds them.
      spreadChecked(f, {f.lines, f.taxable - f.lines});
    }
  }
  return 0;
}
