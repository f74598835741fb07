// The importers of outside files: registers by name GETPS, GETPN, GETACQ,
// LABANA, VESKAR and ZOLP, and the importers of the client exports.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::importers {

void registerImporters(Runtime& rt);

}  // namespace kob::importers
