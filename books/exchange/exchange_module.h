// The functions of the e-invoice exchange module, registered by name.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::exchange {

void registerExchange(Runtime& rt);

}  // namespace kob::exchange
