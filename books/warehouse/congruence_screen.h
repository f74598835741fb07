// The congruence check of the invoices from the menu ("Controlli"), and
// its steps by name: TRASFFATT, VERIFYDOC, TRASFDOC.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::warehouse {

void registerCongruenceScreen(Runtime& rt);

}  // namespace kob::warehouse
