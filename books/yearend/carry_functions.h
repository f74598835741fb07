// The open-item functions of the opening registered by name: TRASPART,
// CTRLRESID, SALDODOC, GETPAGAME, PESCA, RIGAB and RIGAL.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::yearend {

void registerCarryFunctions(Runtime& rt);

}  // namespace kob::yearend
