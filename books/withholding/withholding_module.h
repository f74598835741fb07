// The withholding module: registers by name the functions of the
// withholding form and of withholding payments.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::withholding {

void registerWithholding(Runtime& rt);

}  // namespace kob::withholding
