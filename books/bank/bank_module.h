// The bank module: registers by name the bank-receipt entries and the
// statement import's functions.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::bank {

void registerBank(Runtime& rt);

}  // namespace kob::bank
