// Registers the stock and lot functions: figures, lot maintenance and the
// lot check of the "Controlli" menu.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::warehouse {

void registerStockFunctions(Runtime& rt);

}  // namespace kob::warehouse
