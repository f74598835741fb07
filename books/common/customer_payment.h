// The payment code a sale takes when none is given: the customer's own
// payment code (`ana` TIPPAG), or "001" when the customer has none. The
// sales invoice proposes it in its header, the warehouse documents in
// theirs, and the deferred invoicing gives it to the notes that carry none.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::common {

inline constexpr const char* kDefaultPayment = "001";

// The payment code of customer `customer` (6 characters, or fewer to be
// padded with blanks) read from the open `ana`, 3 characters. A form whose
// party is of another kind (a supplier, "F") names it in `kind`.
std::string customerPaymentCode(Runtime& rt, const std::string& customer, char kind = 'C');

}  // namespace kob::common
