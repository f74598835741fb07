// The screens of the daily receipts: IMPORTCORRI (the daily closures of the
// telematic cash registers of a month, from a zip chosen with the file
// chooser and read in memory, form "xcorri") and INPCORRI (the month's daily
// amounts typed in grid "tcorri", form "icorri").
#pragma once

#include "platform/lang/runtime.h"

namespace kob::vat {

void registerReceiptsScreens(Runtime& rt);

}  // namespace kob::vat
