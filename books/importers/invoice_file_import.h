// The importers of fixed-position invoice files: GETACQ (purchases, with
// their suppliers), LABANA (sales, form `veskar`, with their customers),
// and VESKAR and ZOLP, which run LABANA inside their client companies only.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::importers {

void registerInvoiceFileImport(Runtime& rt);

}  // namespace kob::importers
