// The device of a device code: "nul" the null device, "txt" the text file,
// "vid" the text file shown in the program's viewer, "html" the HTML page,
// "pdf" the PDF file, "xlsx" the workbook, "lpt" the escape-code printer on
// the default printer, "?" the system printer device on a printer picked
// from a list titled "Selezione stampante" (none installed, or Esc: result 1
// and no device), the empty code the system printer device on the default
// printer, a path (with "/", not an "ipp://" address) the escape-code
// printer writing into that file, any other text the system printer device
// on the printer of that name or IPP address.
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
