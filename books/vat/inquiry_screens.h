// The screens of the VAT inquiries: PRG141 (the VAT rows of one code in a
// period with the VAT its rate gives and the difference, form "troviva",
// shown as a list with its totals, F9 prints it), PRG142 (the ventilation
// of a period's receipts over the purchases of a goods group, form
// "corisp", printed) and PRG365 (the year's sales to final consumers per
// region, printed).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::vat {

void registerInquiryScreens(Runtime& rt);

}  // namespace kob::vat
