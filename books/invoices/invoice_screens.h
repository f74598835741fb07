// The invoice editor of the document form "ricmov" for classes V and A:
//   GSTPNFATT  the shared variables of the editor (as privates of the call),
//              the stored invoice read back (READFATT) or a new one in an
//              open month, then the header form "ricmove" (sales) or
//              "ricmoaq" (purchases);
//   IMMTPNFT   F10 of the header: every field valid, the rows prepared
//              (PREPRIGAV), the VAT grid "rigmove" with PREPDOCE; the header
//              form ends in any case;
//   PREPDOCE   prepare step of the grid: at the start the VAT summary; at
//              the end, when the grid was accepted, the empty rows dropped
//              and the invoice written (MEMAV), then the e-invoice built by
//              name when F9 asked for it;
// and the header fields' checks: the withholding kind and the payment code
// (the party uses the shared account fields TCTCONTO and TVCONTO).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::invoices {

void registerInvoiceScreens(Runtime& rt);

}  // namespace kob::invoices
