// The general importers of bank statements (GETPS, form `ibank`) and cash
// journals (GETPN, form `getcass`), started by name from the service menu.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::importers {

void registerBankCashImport(Runtime& rt);

}  // namespace kob::importers
