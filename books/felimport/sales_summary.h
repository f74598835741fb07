// SalesSummary: the one box that ends the import of issued e-invoices, in
// place of one box per file: the invoices registered, the files given to
// invoices already in the register, the files refused counted by reason with
// the first few named and why, the invoices the run could not register, a
// stop by the user, and where the refused files stay.
#pragma once

#include <string>

#include "books/felimport/sales_import.h"

namespace kob::felimport {

struct SalesSummaryInput {
  const SalesAnalysis* analysis = nullptr;
  const SalesRun* run = nullptr;  // null when nothing was imported
  size_t files = 0;               // the files of the folder
  std::string keptAt;             // where the refused files stay ("" when none)
};

class SalesSummary {
 public:
  // How many files of each list are named.
  static constexpr size_t kNamed = 3;
  // The text of the box; "" when there is nothing to say.
  static std::string text(const SalesSummaryInput& in);
};

}  // namespace kob::felimport
