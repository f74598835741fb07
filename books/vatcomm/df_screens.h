// The screens of the invoice-data communication: FILEDATIFT (form
// "datift" until Esc, one generation each time), INTEGRADATIFT (the
// documents of a side not in the period's first file, chosen from a list),
// the register REGDATIFT with its keys GESREGDATIFT (F3 delete, F4
// selective annulment, Shift+F4 total annulment, F5 the XML file, F6 the
// signed file, F7 the receipt, F9 rectification), RICDATIFT (receipts),
// and the helpers FILTRADATIFT, GENERAXMLDATIFT and CANCELLANUMEROACQUISTI.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::vatcomm {

void registerDfScreens(Runtime& rt);

}  // namespace kob::vatcomm
