// FpaStore: the issued invoices in the register `fel`: the next
// ProgressivoInvio (one above the highest of this year's register and of
// last year's, open as `oldfel`, so a number never repeats across the turn
// of the year), the file name "IT" + VAT number + "_" + number + ".xml",
// and the storing of a generated invoice on the record "V" + number
// (appended when missing, rewritten otherwise through the all-or-nothing
// writer; the receipt fields of a rewritten record are kept). A record that
// has been sent (an intermediary identifier, an SdI number, a delivery or
// outcome receipt) is never overwritten; one refused by the exchange system
// is generated again under the next number.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

inline constexpr const char* kAlreadySent =
    "La fattura risulta gi\xE0 correttamente inviata.\n\nImpossibile procedere al reinvio.";

struct IssuedInvoice {
  std::string progressive, docType, docNumber, note, detail, xml;
  Date sentDate;
  double stamp = 0;  // negative when the company bears it
  std::string vatNumber;
};

class FpaStore {
 public:
  static std::string nextProgressive(Runtime& rt);
  static std::string fileName(const std::string& vatNumber, const std::string& progressive);
  // Whether the issued record of that number has left for the exchange system.
  static bool sent(Runtime& rt, const std::string& progressive);
  // Whether the exchange system refused it (a receipt "NS"): the invoice
  // may be generated again under a new number, the refused record kept.
  static bool rejected(Runtime& rt, const std::string& progressive);
  // Stores the invoice; refused or failed with the reason in Italian.
  static common::Outcome store(Runtime& rt, const IssuedInvoice& invoice);
};

}  // namespace kob::fatturapa
