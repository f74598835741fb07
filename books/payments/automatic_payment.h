// AutomaticPayment (PREPPAGAUT): after an invoice is saved with Alt+F10
// "Pagamento automatico", prepares in the edit copy `tmov` the payment of
// what is left to pay on it:
//   - an invoice with a withholding (head row marked "*"), paid in part or
//     not at all: the withholding payment (PREPRITEN) on its head row, which
//     the user adjusts in the journal grid before saving it;
//   - otherwise the party (side "A" for a sale, "D" for a purchase) and the
//     cash row (automatic account 001, the opposite side, counterpart
//     MCPARTE), both for the residual, described type + number + " del " +
//     date and, the party row, referring to the invoice.
// The editor's variables then name a new plain document "P " of the
// invoice's date with the next number, marked as duplicate so that the
// journal grid opens on the prepared rows. False, with nothing changed but
// the edit copy and the reason told to the user, when the invoice is not
// stored, nothing is left to pay or automatic account 001 is not set.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::payments {

class AutomaticPayment {
 public:
  static bool prepare(Runtime& rt);
};

}  // namespace kob::payments
