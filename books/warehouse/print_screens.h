// The screens of the document prints: STAMPADOC (range form, device, print),
// the menu entries that print or reprint documents, and the field functions
// of the range forms.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::warehouse {

void registerPrintScreens(Runtime& rt);

}  // namespace kob::warehouse
