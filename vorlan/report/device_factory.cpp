// Device factory: a device code to its device object.
#include "vorlan/report/device_factory.h"

#include "platform/os/printers.h"
#include "vorlan/forms/picklist_array.h"
#include "vorlan/report/escape_device.h"
#include "vorlan/report/html_device.h"
#include "vorlan/report/null_device.h"
#include "vorlan/report/report.h"
#include "vorlan/report/text_device.h"

namespace kob::report {

namespace {

DeviceChoice pickPrinter(Runtime& rt) {
  std::vector<std::string> printers = os::printerNames();
  if (printers.empty()) return {nullptr, DeviceType::Escape, kCancelled};
  forms::PickOptions opts;
  opts.header = "Selezione stampante";
  const int chosen = forms::ArrayPickList(rt, printers, opts).run();
  if (chosen < 1) return {nullptr, DeviceType::Escape, kCancelled};
  return {makeRef<EscapeDevice>(printers[static_cast<size_t>(chosen) - 1]), DeviceType::Escape, kDone};
}

}  // namespace

DeviceChoice makeDevice(Runtime& rt, const std::string& code) {
  if (code == "nul") return {makeRef<NullDevice>(), DeviceType::Null, kDone};
  if (code == "txt") return {makeRef<TextDevice>(rt, false), DeviceType::Text, kDone};
  if (code == "vid") return {makeRef<TextDevice>(rt, true), DeviceType::Screen, kDone};
  if (code == "html") return {makeRef<HtmlDevice>(rt), DeviceType::Html, kDone};
  if (code == "lpt") return {makeRef<EscapeDevice>(std::string()), DeviceType::Escape, kDone};
  if (code == "pdf") return {nullptr, DeviceType::Pdf, kNoDevice};
  if (code == "xlsx") return {nullptr, DeviceType::Xlsx, kNoDevice};
  if (code.empty()) return {nullptr, DeviceType::Printer, kNoDevice};
  if (code == "?") return pickPrinter(rt);
  return {makeRef<EscapeDevice>(code), DeviceType::Escape, kDone};
}

}  // namespace kob::report
