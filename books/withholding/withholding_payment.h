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
// - transfer (TRASFRITEN): while a payment is saved, the copy of the
//   invoice's B row it is to get, with the payment's identity and the
//   invoice as reference, when a row being saved refers to the item and the
//   payment has no copy for it yet (no fields otherwise); the journal's save
//   writes it with the payment's rows. Refused, with the reason, when the B
//   row is no longer there.
// - dueDate (SCADRITEN): the given day of the month after a date.
#pragma once

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::withholding {

// The copy of a B row for a payment: `fields` empty when none is due.
struct WithholdingCopy {
  uint32_t source = 0;
  data::FieldValues fields;
  std::string refusal;  // Italian; not empty when the copy cannot be made
};

class WithholdingPayment {
 public:
  static bool prepare(Runtime& rt);
  static WithholdingCopy transfer(Runtime& rt, const Value& entry);
  static Date dueDate(Date date, int day);
};

}  // namespace kob::withholding
