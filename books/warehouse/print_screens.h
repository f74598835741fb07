// The screens of the document prints: STAMPADOC (range form, device, print),
// the menu entries that print or reprint documents, and the field functions
// of the range forms.
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

// What STAMPADOC prints: the documents of `kind` ("fti", "fta", "fda",
// "ddt", "aft") of `type`; with `from` blank the range is asked with
// `form` until Esc, else exactly from-to is printed once. Without a device
// code the device is asked.
struct DocumentRangePrint {
  std::string kind, type, form, from, to;
  Value device;
};

// STAMPADOC: whether the last print went through.
bool printDocumentRange(Runtime& rt, const DocumentRangePrint& what);

void registerPrintScreens(Runtime& rt);

}  // namespace kob::warehouse
