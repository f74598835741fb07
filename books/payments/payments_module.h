// The payments module: registers by name the functions of open items and
// payments.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::payments {

void registerPayments(Runtime& rt);

}  // namespace kob::payments
