// Device factory: a device code to its device object.
#include "vorlan/report/device_factory.h"

#include "platform/os/printers.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/report/escape_device.h"
#include "vorlan/report/html_device.h"
#include "vorlan/report/null_device.h"
#include "vorlan/report/pdf_device.h"
#include "vorlan/report/printer_device.h"
#include "vorlan/report/report.h"
#include "vorlan/report/text_device.h"
#include "vorlan/report/xlsx_device.h"

namespace kob::report {

namespace {

// A path (with a folder separator) that is not an IPP printer's address.
bool isFilePath(const std::string& code) {
  return code.find('/') != std::string::npos && code.rfind("ipp://", 0) != 0 && code.rfind("ipps://", 0) != 0;
}

DeviceChoice pickPrinter(Runtime& rt) {
  std::vector<std::string> printers = os::printerNames();
  // No installed printer and an Esc or empty choice both give the cancel result with no device.
  if (printers.empty()) return {nullptr, DeviceType::Printer, kCancelled};
  forms::PickOptions opts;
  opts.header = "Selezione stampante";
  const int chosen = forms::ArrayPickList(rt, printers, opts).run();
  if (chosen < 1) return {nullptr, DeviceType::Printer, kCancelled};
  // The pick list answers a 1-based position, hence the - 1 to index the vector.
  return {makeRef<PrinterDevice>(printers[static_cast<size_t>(chosen) - 1]), DeviceType::Printer, kDone};
}

}  // namespace

// The fixed codes and "?" are matched exactly, and before the path test. Whatever is left and is
// not a file path, the empty code included, becomes a system printer device of that name.
DeviceChoice makeDevice(Runtime& rt, const std::string& code) {
  if (code == "nul") return {makeRef<NullDevice>(), DeviceType::Null, kDone};
  if (code == "txt") return {makeRef<TextDevice>(rt, false), DeviceType::Text, kDone};
  if (code == "vid") return {makeRef<TextDevice>(rt, true), DeviceType::Screen, kDone};
  if (code == "html") return {makeRef<HtmlDevice>(rt), DeviceType::Html, kDone};
  // With an empty printer name, the escape device looks up the default printer when prepare()
  // runs.
  if (code == "lpt") return {makeRef<EscapeDevice>(std::string()), DeviceType::Escape, kDone};
  if (code == "pdf") return {makeRef<PdfDevice>(rt), DeviceType::Pdf, kDone};
  if (code == "xlsx") return {makeRef<XlsxDevice>(rt), DeviceType::Xlsx, kDone};
  if (code == "?") return pickPrinter(rt);
  if (isFilePath(code)) return {makeRef<EscapeDevice>(code), DeviceType::Escape, kDone};
  return {makeRef<PrinterDevice>(code), DeviceType::Printer, kDone};
}

}  // namespace kob::report
