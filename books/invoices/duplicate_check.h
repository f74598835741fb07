// NODUPFATT(supplier, number, supplier invoice date): the supplier's invoice
// number of a purchase may be registered once per supplier and year of the
// supplier's invoice (order 7 of `mov`: supplier + number as stored + the
// last two digits of the year); purchase head rows and the suppliers'
// opening items both count, the document's own head row does not. Types
// whose warehouse type is "D" are not tested; an empty number is refused.
// The refusal says "La fattura n° ... è già registrata in contabilità." and
// names the registered document. While a received e-invoice (OFEL) is being
// registered as a purchase, the refusal offers instead to complete the
// register of received invoices for the registered document: its entry
// filled from the file (and then, when confirmed, every invoice file of the
// purchases folder already in the register moved away), or a new entry
// when it has none and the user confirms; the form is then left (Esc).
#pragma once

#include <optional>
#include <string>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

class DuplicateCheck {
 public:
  // The registered document (type + " " + number) holding the number; nothing when free.
  static std::optional<std::string> holder(Runtime& rt, const std::string& supplier, const std::string& number,
                                           const Date& supplierDate, uint32_t ownHead);
  // The validation: true when the number may be used (else the message).
  static bool valid(Runtime& rt, const std::string& supplier, const std::string& number, const Date& supplierDate);
};

void registerDuplicateCheckFunctions(Runtime& rt);

}  // namespace kob::invoices
