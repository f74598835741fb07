// BREMUTAL: the address book and purchases of the client of that name,
// started by name from the service menu inside its company only.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::importers::bremutal {

void registerBremutal(Runtime& rt);

}  // namespace kob::importers::bremutal
