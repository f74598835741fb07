// PASSCX: the takeover of the other package's exports, started by name
// from the service menu; CXTIPCONTO: the kind of one of its accounts.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::importers::passcx {

void registerPassCx(Runtime& rt);

}  // namespace kob::importers::passcx
