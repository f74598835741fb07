// Prints over the warehouse rows chosen by a form: the delivery notes of a
// class in a period (CONBOLL: "S" for M_PRG1312, "C" for M_PRG1322, layout
// "listbol"), the warehouse journal of quantities (M_PRG311, layout
// "libgiom") and the sales per agent (M_PRG124, layout "venage", over a
// temporary copy of the rows ordered by agent). The filter and walk texts
// read the typed values from variables, never spliced into the text.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::stock {

void registerNotePrints(Runtime& rt);

}  // namespace kob::stock
