// The stock module: registers by name the stock situation, the warehouse
// side of the month freeze and the valuation functions of the layouts.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::stock {

void registerStock(Runtime& rt);

}  // namespace kob::stock
