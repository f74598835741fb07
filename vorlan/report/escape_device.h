// EscapeDevice (device "lpt", and a printer named by the user): prints the
// report's characters with ESC/P sequences on a printer through a raw print
// job, or into a file when the printer name is a path. One device unit is a
// line or a column; PageHeight is the layout's page length.
//
// At the start of a new output: printer reset ESC "@"; then, also when a
// kept-open chain continues, the pitch (SI when the page is wider than 80
// columns, else DC2) and the page length ESC "C" n. Attributes: large
// ESC "W" 1/0, bold ESC "E"/"F", underline ESC "-" 1/0, italic ESC "4"/"5",
// condensed SI/DC2. The separator is a row of 0x97 characters (bold for
// "="). A page ends with a form feed; so does the output, which is then sent.
#pragma once

#include <memory>
#include <string>

#include "vorlan/report/device.h"
#include "vorlan/report/printer_stream.h"

namespace kob::report {

class EscapeDevice : public ReportDevice {
 public:
  // `printer`: a printer name or a file path; empty: the default printer.
  explicit EscapeDevice(std::string printer, DeviceType type = DeviceType::Escape)
      : ReportDevice(type), printer_(std::move(printer)) {}
  std::string_view className() const override { return "VRL_EPSONPRN"; }

  bool prepare(Report& report, bool keepOpen) override;
  void textOutAt(double x, double y, std::string_view text) override;
  void textAttr(double x, double y, std::string_view text, const TextStyle& style) override;
  void separator(double x, double y, std::string_view kind, std::string_view colour) override;
  void endPage() override;
  bool destroy(Report& report, bool keepOpen) override;

  const std::shared_ptr<PrinterStream>& stream() const { return stream_; }
  std::string failure() const override { return failure_; }

 protected:
  // Lines and columns of the layout's page.
  void setCharacterMetrics(const Report& report);
  // The open output of the report this one continues, when it is of the
  // same kind; true when taken over.
  bool takeOverStream(Report& report);
  // Closes the output; false (and failure()) when it could not be finished.
  bool closeStream();

  std::shared_ptr<PrinterStream> stream_;
  std::string failure_;
  int pageWid_ = 80;

 private:
  std::string printer_;
};

}  // namespace kob::report
