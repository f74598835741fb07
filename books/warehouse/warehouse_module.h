// The warehouse module: registers by name the stock and lot functions, the
// warehouse document editor with its grid and header functions, the
// journal documents with article rows, and the prints of documents.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::warehouse {

void registerWarehouse(Runtime& rt);

}  // namespace kob::warehouse
