// PdfDevice: the page geometry of the layout and the file at the end.
#include "vorlan/report/pdf_device.h"

#include <cmath>

#include "vorlan/report/output_file.h"
#include "vorlan/report/report.h"

namespace kob::report {

namespace {

// Converts millimetres to inches; marginUnits then multiplies by the units per inch, 72 points in
// this device.
constexpr double kPdfInchesPerMm = 0.03937;
// 12 / 10 * 6 is 7.2 points per column at a horizontal scaling of 1.
constexpr double kPdfBaseCharWidth = 12.0 / 10 * 6;

}  // namespace

// The result is rounded down, so 20 mm gives 20 * 0.03937 * 72 = 56.69, that is 56 points; a
// negative margin counts as 10 mm and gives 28.
int marginUnits(int millimetres, double perInch) {
  return static_cast<int>(std::floor((millimetres < 0 ? 10 : millimetres) * kPdfInchesPerMm * perInch));
}

bool PdfDevice::prepare(Report& report, bool) {
  LayoutRecord& l = report.layout();
  // Only a first letter L, in either case, means landscape; an empty orientation is portrait.
  m_.landscape = !l.orient.empty() && (l.orient[0] == 'L' || l.orient[0] == 'l');
  if (l.paperType.find_first_not_of(' ') == std::string::npos) l.paperType = "A4";
  pageWid_ = l.pageWid;
  if (!takeDocument(report, true) || !addPage(paperSize(l.paperType, m_.landscape))) return false;
  m_.topMargin = marginUnits(l.topMargin, 72);
  m_.leftMargin = marginUnits(l.leftMargin, 72);
  m_.charHeight = 12;
  m_.charWidth = kPdfBaseCharWidth;
  m_.lineHeight = 12;
  xScaling_ = 1;
  // With a left margin of zero or more, the right edge lies pageWid_ columns of 7.2 points past
  // the left one; with a negative margin, it mirrors the left margin across the page width.
  rightMargin_ = l.leftMargin >= 0 ? m_.leftMargin + pageWid_ * m_.charWidth : pageWidth_ - m_.leftMargin + 1;
  setBottomMargin(l.footLen);
  // For centring, the columns that fit between the mirrored margins, divided by the layout's
  // width, scale every column, and the left margin is recomputed so that the scaled block sits in
  // the middle.
  if (l.leftMargin < 0 && pageWid_ > 0) {
    const int fitting = charactersFitting(rightMargin_ - m_.leftMargin + 1);
    xScaling_ = static_cast<double>(fitting) / pageWid_;
    m_.charWidth = kPdfBaseCharWidth * xScaling_;
    m_.leftMargin = (pageWidth_ - pageWid_ * m_.charWidth) / 2;
    rightMargin_ = pageWidth_ - m_.leftMargin + 1;
  }
  return true;
}

bool PdfDevice::destroy(Report& report, bool keepOpen) {
  flushText();
  // Inside a kept-open chain the document stays with the device for the next report, and nothing
  // is written yet.
  if (keepOpen || !doc_ || !page_) return true;
  // The device gives up its document before saving, so a failed save also leaves it without one.
  std::shared_ptr<PdfDocument> doc = std::move(doc_);
  page_ = nullptr;
  if (!doc->saveToFile(report.fileName())) {
    failure_ = "Impossibile scrivere il file " + report.fileName() + ": " + doc->errorText();
    return false;
  }
  // This reference is dropped before the file is opened.
  doc.reset();
  openOutputFile(rt_, report.fileName());
  return true;
}

}  // namespace kob::report
