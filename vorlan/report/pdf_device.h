// PdfDevice (devices "pdf" and "mail"): the report as a PDF file. The page
// is the layout's paper (empty: A4) in its orientation, or the custom size;
// margins from the layout in millimetres (negative: 10 mm) as whole points;
// CharWidth 7.2 and LineHeight 12 points. A negative left margin centres the
// text block: as many "X" of Courier 12 as fit between the margins, divided
// by the layout's width, give the horizontal scaling of every text.
//
// A kept-open chain prints into one document, one page after the other; the
// file is written once, when the chain ends, and then opened with the
// desktop's viewer. A file that cannot be written makes destroy() fail.
#pragma once

#include "platform/lang/runtime.h"
#include "vorlan/report/page_device.h"

namespace kob::report {

class PdfDevice : public PageDevice {
 public:
  explicit PdfDevice(Runtime& rt) : PageDevice(DeviceType::Pdf), rt_(rt) {}
  std::string_view className() const override { return "VRL_PDF"; }

  bool prepare(Report& report, bool keepOpen) override;
  bool destroy(Report& report, bool keepOpen) override;

 private:
  Runtime& rt_;
};

// Whole points of a layout margin in millimetres (negative: 10 mm) at
// `perInch` units per inch.
int marginUnits(int millimetres, double perInch);

}  // namespace kob::report
