// PrinterDevice (the empty device code, a printer's name, "?"): the report
// on a printer of the system. The page is drawn as the PDF device draws it,
// on the same paper sizes (the custom size included), in points: the layout's
// width fitted to the width between the margins (the horizontal scaling of
// the text follows), six lines per inch (LineHeight 12), margins from the
// layout in millimetres (negative: 10 mm). At the end the document goes to
// the printing system as a PDF job named after the report's file (folder and
// the device's suffix left out), with the paper, the orientation and the
// layout's copies as the job's options. Every report is a job of its own,
// kept-open chains included. An empty printer name is the printing
// system's default destination; none: prepare() fails.
#pragma once

#include <string>

#include "vorlan/report/page_device.h"

namespace kob::report {

class PrinterDevice : public PageDevice {
 public:
  explicit PrinterDevice(std::string printer) : PageDevice(DeviceType::Printer), printer_(std::move(printer)) {}
  std::string_view className() const override { return "VRL_PRINTER"; }

  bool prepare(Report& report, bool keepOpen) override;
  bool destroy(Report& report, bool keepOpen) override;

  const std::string& printer() const { return printer_; }
  // The job's name for a report's file name and device code.
  static std::string jobName(const std::string& fileName, const std::string& deviceCode);

 private:
  std::string printer_;
  std::string media_;
  int copies_ = 1;
};

}  // namespace kob::report
