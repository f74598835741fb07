// The warehouse menu entries of the year carry-over: the opening stock
// (M_PRG23) and the suspended delivery notes of the previous year (M_PRG26).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::stock {

void registerStockScreens(Runtime& rt);

}  // namespace kob::stock
