// The rules of the cost-centre prints.
#include "books/ledgers/cost_centre_rules.h"

namespace kob::ledgers {

Date costCentreDate(std::string_view headClass, Date documentDate, Date supplierDocumentDate) {
  // Class "P" heads always take the document date; an invoice with no supplier's date falls back
  // to it as well, so an empty result needs an empty document date.
  if (headClass == "P" || supplierDocumentDate.empty()) return documentDate;
  return supplierDocumentDate;
}

std::vector<bool> protocolGaps(const std::vector<int>& protocols) {
  // The first entry is always false, since nothing is printed before it; an empty input gives an
  // empty result.
  std::vector<bool> gaps(protocols.size(), false);
  for (size_t i = 1; i < protocols.size(); ++i) {
    const int previous = protocols[i - 1];
    // Only the row just before counts, so 5, 6, 6, 9, 10 gives false, false, false, true, false:
    // the repeated 6 is no gap, and after the gap the expectation restarts from 9.
    gaps[i] = protocols[i] != previous && protocols[i] != previous + 1;
  }
  return gaps;
}

}  // namespace kob::ledgers
