// The reclassification schemes' functions by name: ELABORABILANCIO, BILRIC,
// SOMMAPRG, OPERATORE, NPARSE, CEEARROT and XBRARROT.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::statements {

void registerSchemeFunctions(Runtime& rt);

}  // namespace kob::statements
