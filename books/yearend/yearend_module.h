// The year-end module: registers by name the adjusting entries, the closing
// and the opening of the year.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::yearend {

void registerYearEnd(Runtime& rt);

}  // namespace kob::yearend
