// Registers the column, key and header functions of the warehouse grids and
// header forms: amounts, stock colours, lots, periods, list prices, row
// kinds, transport data, templates, agents and payment codes.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::warehouse {

void registerGridFunctions(Runtime& rt);

}  // namespace kob::warehouse
