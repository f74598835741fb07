// The screens of the VAT inquiries: PRG141 (the VAT rows of one code in a
// period with the VAT its rate gives and the difference, form "troviva")
// PRG142 (the ventilation of a period's receipts over the purchases of a
// goods group, form "corisp") and PRG365 (the year's sales to final
// consumers per region), each shown as a list with its totals.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::vat {

void registerInquiryScreens(Runtime& rt);

}  // namespace kob::vat
