// WithholdingPayment: the payment of an invoice that carries a withholding.
// - prepare (PREPRITEN): with `mov` on the row of an open item (an invoice
//   head row, or an L row of an opening balance), adds to the edit copy
//   `tmov` the party row, the withholding row (automatic account 022 for a
//   customer, 007 for a supplier, due on the 15th of the next month), for a
//   supplier the withheld contributions (009, due on the 20th) and the cash
//   row (001); the item and its B row go to ARITEN. A customer's withheld
//   contributions stay in the cash row, so the payment balances. Refused,
//   with a message, when the item is already in ARITEN or has no B row
//   (then the edit copy is emptied).
// - transfer (TRASFRITEN): after a payment is saved, the invoice's B row is
//   copied onto it when a row of the payment refers to the item and the
//   payment has no copy for it yet; the copy is one all-or-nothing write.
// - dueDate (SCADRITEN): the given day of the month after a date.
#pragma once

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::withholding {

class WithholdingPayment {
 public:
  static bool prepare(Runtime& rt);
  static bool transfer(Runtime& rt, const Value& entry);
  static Date dueDate(Date date, int day);
};

}  // namespace kob::withholding
