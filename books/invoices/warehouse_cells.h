// RESETCOLOR: display step of the quantity and lot cells of the warehouse
// invoice grid. The cell being shown takes the colours of the running
// form's colour setting (its unselected colour when not selected, its
// enhanced colour when selected), undoing the warning colour a stock check
// may have given it; the answer is the cell's value.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::invoices {

void registerWarehouseCells(Runtime& rt);

}  // namespace kob::invoices
