// SettlementLines: the body of the settlement print (layout "liquiva", 80
// columns), column by column: one line per accumulator entry (purchase
// taxable and tax, the code and its description in 20, sales taxable and
// tax, where the sales columns sum the sales, "Y" and suspended pairs), the
// subtotal of the ordinary entries before the first prefixed one, and the
// summary down to the result, the quarterly interest and the lines for the
// payment note. The layout prints the amounts through "@E
// 999,999,999.99" ("@ZE" in the columns, where zeros print blank).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "books/vat/settlement.h"

namespace kob::vat {

struct SettlementLine {
  // columns: the four amounts and the description between them; text: a
  // line of text; labelled: a label and one amount (amounts[0]); totals:
  // "Tot. Acquisti :" with amounts[0] and "Tot. Vendite :" with amounts[2].
  enum class Kind { columns, text, labelled, totals };
  Kind kind = Kind::text;
  std::string text;
  // Purchase taxable and tax, sales taxable and tax.
  std::array<int64_t, 4> amounts{};
};

struct SettlementPrint {
  const VatAccumulator* acc = nullptr;  // sorted
  SettlementFigures figures;
  int64_t carried = 0, previousYearCredit = 0;
  bool quarterPeriod = false;
  // The code + ":" + description of an entry's key, 20 characters.
  std::function<std::string(const std::string& key)> describe;
};

std::vector<SettlementLine> settlementLines(const SettlementPrint& p);

}  // namespace kob::vat
