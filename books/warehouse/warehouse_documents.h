// Registers the stock and lot functions, the warehouse document editor and
// the journal documents with article rows.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::warehouse {

void registerWarehouseDocuments(Runtime& rt);

}  // namespace kob::warehouse
