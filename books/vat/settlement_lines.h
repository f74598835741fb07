// SettlementLines: the body of the settlement print (layout "liquiva", 80
// columns): one line per accumulator entry (purchase taxable and tax, the
// code and its description in 20, sales taxable and tax, where the sales
// columns sum the sales, "Y" and suspended pairs), the subtotal of the
// ordinary entries before the first prefixed one, and the summary down to
// the result, the quarterly interest and the lines for the payment note.
// Money through "@E 999,999,999.99" (zeros blank where the print leaves
// them blank).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "books/vat/settlement.h"

namespace kob::vat {

struct SettlementPrint {
  const VatAccumulator* acc = nullptr;  // sorted
  SettlementFigures figures;
  int64_t carried = 0, previousYearCredit = 0;
  bool quarterPeriod = false;
  // The code + ":" + description of an entry's key, 20 characters.
  std::function<std::string(const std::string& key)> describe;
  std::function<std::string(int64_t cents)> money;
};

std::vector<std::string> settlementLines(const SettlementPrint& p);

}  // namespace kob::vat
