// WithholdingLoad: the withholding of a stored invoice into the editor's
// variables (KOB_LEGGIRIT for each of its B rows). A head row marked with
// a withholding but without its B row is told to the user ("Manca la
// quadratura delle ritenute (riga B)") and keeps its mark: the editor
// holds kind "S", so saving shows the withholding form until the user
// fills it in or cancels the withholding. A B row without fee and
// contribution subject to withholding is told too, and its rate is 0.
#pragma once

#include "books/invoices/invoice_model.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

class WithholdingLoad {
 public:
  static void load(Runtime& rt, const InvoiceHeader& stored);
};

}  // namespace kob::invoices
