// HtmlDevice (device "html"): writes the report as an HTML page in UTF-8 (the
// charset declared in the head), one table row per report row and one cell
// per printed value; at the end the page is opened with the desktop's
// program. Lines end CR LF.
//
// Cells: texts formatted with their picture and HTML-encoded, logicals "SI" /
// "NO", dates day/month/year, numbers formatted and right-aligned; each
// attribute letter opens a tag around the trimmed text ("l" big, "c" small,
// any other letter the tag of that name: b, u, i; closed in reverse order, so
// that they nest). A kept-open chain adds one
// table per report to the same page. One endless page: no page breaks.
#pragma once

#include <string>

#include "vorlan/report/text_device.h"

namespace kob::report {

class HtmlDevice : public TextDevice {
 public:
  explicit HtmlDevice(Runtime& rt);
  std::string_view className() const override { return "VRL_HTMLPRN"; }

  bool prepare(Report& report, bool keepOpen) override;
  void textOutAt(double, double, std::string_view) override {}
  void textAttr(double, double, std::string_view, const TextStyle&) override {}
  void separator(double, double, std::string_view, std::string_view) override {}
  void endPage() override {}
  bool writesCells() const override { return true; }
  void cellWrite(double y, const CellValue& cell) override;
  bool destroy(Report& report, bool keepOpen) override;

 private:
  void put(std::string_view text);

  std::string cBuffer_;
  double nRow_ = -1;
  int nCol_ = 0;
};

}  // namespace kob::report
