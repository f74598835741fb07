// The stock prints and their entries: the situation of one warehouse
// (STSITMAG, STSITMAGD and their menu entries), the multiple article
// ledger (MULTIMASTRM), the article list (STAART) and DADATAADATA.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::stock {

void registerStockPrints(Runtime& rt);

}  // namespace kob::stock
