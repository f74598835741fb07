// PageDevice: the drawing of a report page on a PDF document, shared by the
// PDF file device and the system printer device, which differ only in the
// geometry they choose and in what they do with the finished document.
//
// Units are points, y downwards from the page's top edge (PDF's y is
// PageHeight - y). Text: Courier 12 points in WinAnsiEncoding with the text
// matrix (xScaling, 0, 0, 1) so that one column is CharWidth wide; bold
// "Courier-Bold", italic "...Oblique"; large doubles the width, condensed
// divides it by 1.7; underline: a line of the bold count's width (0 the
// thinnest) at the baseline plus descent / 300, lowered by the bold count.
// Lines and rectangles start 3 points below y and go right and down;
// colours are blue-green-red texts (0: black stroke, no fill). Images (PNG,
// JPEG) are placed by their top edge, 3 points below y.
//
// Text items that continue one another on a line (same font, width and
// baseline, starting on a whole column after the previous one) are kept and
// written as one run, blanks filling the gap; anything else drawn, a new
// page or the end of the report writes the pending run first.
#pragma once

#include <memory>
#include <string>

#include "vorlan/report/device.h"
#include "vorlan/report/paper.h"
#include "vorlan/report/pdf_document.h"

namespace kob::report {

class PageDevice : public ReportDevice {
 public:
  using ReportDevice::ReportDevice;

  void textOutAt(double x, double y, std::string_view text) override;
  void textAttr(double x, double y, std::string_view text, const TextStyle& style) override;
  void endPage() override;
  std::string image(std::string_view file, double x, double y, double width, double height) override;
  std::string background(std::string_view file) override;
  std::string line(double x, double y, double length, double rows, double pen, std::string_view colour) override;
  std::string rect(double x, double y, double width, double rows, double pen, std::string_view border,
                   std::string_view fill) override;
  void separator(double x, double y, std::string_view kind, std::string_view colour) override;
  std::string failure() const override { return failure_; }

  double pageWidth() const { return pageWidth_; }
  double rightMargin() const { return rightMargin_; }
  double xScaling() const { return xScaling_; }
  const std::shared_ptr<PdfDocument>& document() const { return doc_; }

 protected:
  // With `continueChain`, the document of the chain this report continues
  // when its device is of the same type; else a new one. False when none
  // could be made.
  bool takeDocument(Report& report, bool continueChain);
  // Adds a page of the paper and sets the base font; false when it fails.
  bool addPage(const PaperSize& paper);
  // Sets the base font on the current page; false when it fails.
  bool setBaseFont();
  // How many characters of the base font fit in `width` points (unscaled).
  int charactersFitting(double width);
  // Writes the pending text run on the current page and ends the open text
  // object; before anything else is drawn and before the page ends.
  void flushText();

  std::shared_ptr<PdfDocument> doc_;
  HPDF_Page page_ = nullptr;
  HPDF_Font font_ = nullptr;
  double pageWidth_ = 0;
  double rightMargin_ = 0;
  double xScaling_ = 1;
  int pageWid_ = 80;
  std::string failure_;

 private:
  // A run of text waiting to be written: one font, width and baseline.
  struct TextRun {
    HPDF_Font font = nullptr;
    double scaling = 0;
    double x = 0;
    double y = 0;
    std::string text;
  };

  void writeRun();
  void addText(HPDF_Font font, double scaling, double x, double y, std::string_view text);
  bool continuesRun(HPDF_Font font, double scaling, double x, double y, size_t& gap) const;
  void writeText(HPDF_Font font, double scaling, double x, double y, const std::string& text);
  void setStroke(std::string_view colour);
  void setFill(std::string_view colour);
  double pdfY(double y) const { return m_.pageHeight - y; }

  TextRun run_;
  bool inText_ = false;  // a text object (BT) is open on the page
};

// Whether a colour text means a colour (a numeric value other than 0).
bool hasColour(std::string_view bgrHex);

}  // namespace kob::report
