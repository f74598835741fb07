// The column functions of the VAT grid "rigmove" over the edit copy `tmov`
// (kind, account, sub-account, protocol, VAT code, taxable, VAT):
//   _BYTCONTO(kinds)  before the kind: a new invoice's first row takes the
//                     party's counterpart account (and skips ahead); an
//                     empty kind becomes "G"
//   _PRIVA            before the VAT code: an empty code is proposed from the
//                     account (chart) or, from 50 up, the party's own code
//   DISPESENZ         codes from 50: the code's name in the VAT column, no
//                     VAT to type
//   _BYPIVA, PSTIVAVE the VAT column only for codes below 50; 0 otherwise
//   CLCIVA(lForced), SCORPORO()  the VAT of the row, the split of a gross
//                     amount (vat_grid.h), on the values being typed
//   SOMMAVE, TDISTOTVE  the totals line under the grid with the row's typed
//                     values: " Riga n      Imp.: ...      Iva : ...      Totale : ..."
//   TDELRIGVE         the deleted row's amounts out of the totals
//   LINEUPV, LINEDNV, RIGAOKV  moving between rows, the summary recomputed
#pragma once

#include "platform/lang/runtime.h"

namespace kob::invoices {

// CLCIVA and SCORPORO on the running grid; false when no grid runs.
bool gridClcIva(Runtime& rt, bool forced);
bool gridScorporo(Runtime& rt);

void registerVatGridColumns(Runtime& rt);

}  // namespace kob::invoices
