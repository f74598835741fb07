// The functions of the e-invoice register module, registered by name.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::einvoice {

void registerEinvoice(Runtime& rt);

}  // namespace kob::einvoice
