// SettleLookup: the lists of open items and payments.
// - settle (LKPFATT, F2 "Saldaconto" on the amount of a customer or
//   supplier row of the journal grid; the party as typed in the row when
//   none is given): the party's items not fully paid,
//   10 rows high; the chosen item's residual goes to the row with its
//   reference and the description "Rif. " + type + number + " del " + date.
//   An invoice with withholding of which nothing is paid yet gets the whole
//   withholding payment (PREPRITEN) in place of the row.
// - payments (DISPPAGAUT, F8 "Vedi pagamenti" of the invoice headers): the
//   rows that refer to the current document.
// - itemLine, paymentLine: the texts of the two lists.
#pragma once

#include <string>

#include "books/payments/open_items.h"
#include "platform/lang/runtime.h"

namespace kob::payments {

class SettleLookup {
 public:
  static bool settle(Runtime& rt, const std::string& party);
  static bool payments(Runtime& rt);
  static std::string itemLine(Runtime& rt, const OpenItem& item);
};

}  // namespace kob::payments
