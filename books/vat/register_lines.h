// RegisterLines: the printed lines of one journal row in the accrual VAT
// register (layout "regiva", 80 columns), for RIGAREGIVA(n) of the layout:
//   head row: date dd/mm, type + number, party, name (31) and the total, or
//     "       SOSPESA" for a suspended sale not yet collected; second line:
//     the e-invoice's SdI identifier and, for purchases, the supplier's
//     document number (right-aligned in 20) and date;
//   head row of a collected suspended invoice: the same, then "Riscossa
//     fattura in regime di sospensione " + type + number + " del " + date;
//   head row of an invoice of the previous year on the cash basis (CODCDR
//     "IVACAS"): date, document, party, name (26), the invoice's date and
//     the total;
//   opening memo row ("L", cash basis): the earlier invoice's date, type
//     and number, party, name (28) and amount;
//   VAT row: the first column (sales: the head's description (23) on the
//     first VAT row of a code below 50 without I, E, X, S; the simplified
//     regime: the row's account and name), the code with ".00"
//     blanked, taxable and tax (a code above 100 shows their sum), and the
//     code's description for codes 50-100, above 100, and flags I, E, X.
// Money goes through the picture "@E 999,999,999.99".
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::vat {

class RegisterLines {
 public:
  // Line `n` (1 or 2) of the current `mov` row; "" when it has none.
  static std::string line(Runtime& rt, int n);
  // Whole cents through the picture "@E 999,999,999.99".
  static std::string money(Runtime& rt, int64_t cents);
  static void appendMoney(Runtime& rt, std::string& out, int64_t cents);
};

}  // namespace kob::vat
