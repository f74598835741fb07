// Registers the prints of warehouse documents and their transformation.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::warehouse {

void registerWarehousePrints(Runtime& rt);

}  // namespace kob::warehouse
