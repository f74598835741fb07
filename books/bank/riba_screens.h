// The bank-receipt menu entries: issue (M_PRG571), withdrawal (M_PRG572)
// and the refresh step of their selection list (RIBAKEY).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::bank {

void registerRibaScreens(Runtime& rt);

}  // namespace kob::bank
