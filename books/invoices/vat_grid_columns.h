// The column functions of the VAT grid "rigmove" over the edit copy `tmov`
// (kind, account, sub-account, protocol, VAT code, taxable, VAT):
//   _BYTCONTO(kinds)  before the kind: a new invoice's first row takes the
//                     party's counterpart account (and skips ahead); an
//                     empty kind becomes "G"
//   DISPESENZ         codes from 50: the code's name in the VAT column, no
//                     VAT to type
//   (_PRIVA, _BYPIVA, PSTIVAVE, CLCIVA and SCORPORO, shared with the warehouse
//   grid, are the journal's: books/journal/vat_grid.h)
//   SOMMAVE, TDISTOTVE  the totals line under the grid with the row's typed
//                     values: " Riga n      Imp.: ...      Iva : ...      Totale : ..."
//   TDELRIGVE         the deleted row's amounts out of the totals
//   LINEUPV, LINEDNV, RIGAOKV  moving between rows, the summary recomputed
#pragma once

#include "platform/lang/runtime.h"

namespace kob::invoices {

void registerVatGridColumns(Runtime& rt);

}  // namespace kob::invoices
