// Every importer name registered first with a function that says the
// importer is not available yet; each importer's own registration, made
// after it, replaces its placeholder.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::importers {

void registerPendingImporters(Runtime& rt);

}  // namespace kob::importers
