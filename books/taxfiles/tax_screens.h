// The screens of the tax files: the F24 file (PRG581), the annual VAT
// communication (PRG571) and the multi-purpose communication (PRG591) with
// its checks of the kind of sending (CTRLTIPOINVIO, LKPTIPOINVIO).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::taxfiles {

void registerTaxScreens(Runtime& rt);

}  // namespace kob::taxfiles
