// The screens of the settlement communications: the register REGIVP7 (a
// list over `liq` without the invoice-data records, GESREGIVP7 its keys:
// F3 delete, F4 change, F5 the XML file, F6 the signed file, F7 the
// receipt, F10 merge a quarter for a monthly taxpayer) and the acquisitions
// RICIVP7 (receipts) and IVP7FIRMATA (signed files), the files chosen with
// the console's file chooser. `liq` is opened exclusively while they run.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::vatcomm {

void registerIvpScreens(Runtime& rt);

}  // namespace kob::vatcomm
