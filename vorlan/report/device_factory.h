// The device of a device code: "nul" the null device, "txt" the text file,
// "vid" the text file shown in the program's viewer, "html" the HTML page,
// "lpt" the escape-code printer on the default printer, "?" the
// escape-code printer on a printer picked from a list titled "Selezione
// stampante" (none installed, or Esc: result 1 and no device), any other text
// the escape-code printer on the printer of that name, or on the file when
// the name is a path. The graphic devices ("pdf", "xlsx" and the empty code
// of the default system printer) are not available: result 3, no device.
#pragma once

#include <string>

#include "platform/lang/runtime.h"
#include "vorlan/report/device.h"

namespace kob::report {

struct DeviceChoice {
  Ref<ReportDevice> device;
  DeviceType type = DeviceType::Printer;
  int retVal = 0;
};

DeviceChoice makeDevice(Runtime& rt, const std::string& code);

}  // namespace kob::report
