// PageDevice: text, lines, rectangles, images and pages on the PDF page.
#include "vorlan/report/page_device.h"

#include <cmath>
#include <string>

#include "vorlan/report/report.h"

namespace kob::report {

namespace {

constexpr double kFontSize = 12;
// The downward offset kDrawDrop is also turned into PDF's upward y by pdfY before it is
// subtracted.
constexpr double kDrawDrop = 3;  // lines, boxes and images start this far below y
constexpr double kCondensed = 1.7;
constexpr double kThinPen = 0.25;
constexpr double kCourierAdvance = kFontSize * 600 / 1000;  // every Courier glyph is 600 units wide
// Tolerance under which a computed column count counts as whole in continuesRun.
constexpr double kColumnSlack = 1e-6;
// Upper bound on the blanks a run may gain to reach the next item; a wider gap starts a new run.
constexpr size_t kLongestGap = 512;

const char* fontName(const TextStyle& s) {
  // Any positive bold count selects the same bold font; the count itself matters only for the
  // underline.
  if (s.bold > 0) return s.italic ? "Courier-BoldOblique" : "Courier-Bold";
  return s.italic ? "Courier-Oblique" : "Courier";
}

}  // namespace

// Only characters other than '0' and space count as colour, so "", "0" and "000000" all mean none.
bool hasColour(std::string_view bgrHex) {
  for (char c : bgrHex)
    if (c != '0' && c != ' ') return true;
  return false;
}

bool PageDevice::takeDocument(Report& report, bool continueChain) {
  // Sharing the shared_ptr makes a chained report add its pages to the earlier report's PDF; this
  // happens only when that report's device is of this same type and already has a document.
  Report* before = continueChain ? report.continued() : nullptr;
  if (before && before->device() && before->device()->type() == type()) {
    auto* previous = static_cast<PageDevice*>(before->device());
    if (previous->doc_) {
      doc_ = previous->doc_;
      return true;
    }
  }
  doc_ = std::make_shared<PdfDocument>();
  // A document without a handle leaves its error text in failure_ and is dropped, so later drawing
  // sees no page.
  if (!doc_->handle()) {
    failure_ = doc_->errorText();
    doc_ = nullptr;
    return false;
  }
  return true;
}

bool PageDevice::addPage(const PaperSize& paper) {
  page_ = doc_ ? HPDF_AddPage(doc_->handle()) : nullptr;
  if (!page_) {
    failure_ = doc_ ? "Pagina PDF non creata: " + doc_->errorText() : "Documento PDF non disponibile";
    return false;
  }
  if (paper.custom) {
    HPDF_Page_SetWidth(page_, static_cast<HPDF_REAL>(paper.width));
    HPDF_Page_SetHeight(page_, static_cast<HPDF_REAL>(paper.height));
  } else {
    // A named size's code indexes the paper table, whose order matches HPDF_PageSizes; the library
    // applies the orientation.
    HPDF_Page_SetSize(page_, static_cast<HPDF_PageSizes>(paper.code),
                      m_.landscape ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT);
  }
  // The real size is read back after it is set, so a landscape swap done by the library shows in
  // pageWidth_ and pageHeight.
  pageWidth_ = HPDF_Page_GetWidth(page_);
  m_.pageHeight = HPDF_Page_GetHeight(page_);
  return setBaseFont();
}

bool PageDevice::setBaseFont() {
  font_ = doc_->font("Courier");
  if (!font_) {
    failure_ = "Carattere Courier non disponibile: " + doc_->errorText();
    return false;
  }
  return true;
}

// Courier is monospaced, so a probe of 'X's serves for any text; the result cannot exceed 300. At
// 12 points a glyph is 7.2 points wide, so 576 points gives 80.
int PageDevice::charactersFitting(double width) {
  const std::string probe(300, 'X');
  return static_cast<int>(HPDF_Font_MeasureText(font_, reinterpret_cast<const HPDF_BYTE*>(probe.data()),
                                                static_cast<HPDF_UINT>(probe.size()), static_cast<HPDF_REAL>(width),
                                                kFontSize, 0, 0, HPDF_FALSE, nullptr));
}

void PageDevice::writeText(HPDF_Font font, double scaling, double x, double y, const std::string& text) {
  // One text object stays open across writes until flushText closes it.
  if (!inText_) HPDF_Page_BeginText(page_);
  inText_ = true;
  // The font is set again only when it changes, keeping the page content short.
  if (HPDF_Page_GetCurrentFont(page_) != font || HPDF_Page_GetCurrentFontSize(page_) != kFontSize)
    HPDF_Page_SetFontAndSize(page_, font, kFontSize);
  // The horizontal scale in the text matrix is what makes one column CharWidth wide.
  HPDF_Page_SetTextMatrix(page_, static_cast<HPDF_REAL>(scaling), 0, 0, 1, static_cast<HPDF_REAL>(x),
                          static_cast<HPDF_REAL>(pdfY(y)));
  HPDF_Page_ShowText(page_, text.c_str());
}

// The run continues only with the same font, scaling and baseline and a whole gap of 0 to 512
// columns. Example: a run "ABC" at x 28 with scaling 1 (advance 7.2); a next item at x 64 gives
// (64 − 28) / 7.2 − 3 = 2, so two blanks join them.
bool PageDevice::continuesRun(HPDF_Font font, double scaling, double x, double y, size_t& gap) const {
  if (run_.text.empty() || run_.font != font || run_.scaling != scaling || run_.y != y) return false;
  const double advance = kCourierAdvance * scaling;
  const double columns = (x - run_.x) / advance - static_cast<double>(run_.text.size());
  const double whole = std::round(columns);
  if (whole < 0 || whole > static_cast<double>(kLongestGap) || std::fabs(columns - whole) > kColumnSlack) return false;
  gap = static_cast<size_t>(whole);
  return true;
}

void PageDevice::addText(HPDF_Font font, double scaling, double x, double y, std::string_view text) {
  size_t gap = 0;
  if (continuesRun(font, scaling, x, y, gap)) {
    run_.text.append(gap, ' ');
    run_.text.append(text);
    return;
  }
  // Any item that does not continue the pending run first writes that run out.
  writeRun();
  run_ = TextRun{font, scaling, x, y, std::string(text)};
}

void PageDevice::writeRun() {
  if (run_.text.empty()) return;
  // Without a page the pending text is discarded.
  if (page_) writeText(run_.font, run_.scaling, run_.x, run_.y, run_.text);
  run_.text.clear();
}

void PageDevice::flushText() {
  writeRun();
  if (inText_ && page_) HPDF_Page_EndText(page_);
  inText_ = false;
}

void PageDevice::textOutAt(double x, double y, std::string_view text) {
  if (!page_ || text.empty()) return;
  addText(font_, xScaling_, x, y, text);
}

void PageDevice::textAttr(double x, double y, std::string_view text, const TextStyle& style) {
  if (!page_ || text.empty()) return;
  HPDF_Font font = doc_->font(fontName(style));
  // A styled font the document cannot give falls back to the base Courier.
  if (!font) font = font_;
  double scaling = xScaling_;
  // The width is used only for the length of the underline.
  double width = static_cast<double>(text.size()) * m_.charWidth;
  if (style.large) scaling *= 2, width *= 2;
  else if (style.condensed) scaling /= kCondensed, width /= kCondensed;
  if (!style.underline) {
    addText(font, scaling, x, y, text);
    return;
  }
  // An underlined item is written at once in its own text object, which is closed before the line
  // is drawn, because path drawing cannot happen inside a text object.
  flushText();
  // GSave and GRestore keep the underline's width from staying on the page.
  HPDF_Page_GSave(page_);
  writeText(font, scaling, x, y, std::string(text));
  flushText();
  const double at = pdfY(y) + HPDF_Font_GetDescent(font) / 300.0 - style.bold;
  // A bold count of 0 gives line width 0, the thinnest line.
  HPDF_Page_SetLineWidth(page_, static_cast<HPDF_REAL>(style.bold));
  HPDF_Page_MoveTo(page_, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(at));
  HPDF_Page_LineTo(page_, static_cast<HPDF_REAL>(x + width), static_cast<HPDF_REAL>(at));
  HPDF_Page_Stroke(page_);
  HPDF_Page_GRestore(page_);
}

void PageDevice::endPage() {
  if (!page_) return;
  flushText();
  // The next page copies the current page's size; if it cannot be added, drawing goes on on the
  // current page.
  HPDF_Page next = HPDF_AddPage(doc_->handle());
  if (!next) return;
  HPDF_Page_SetWidth(next, static_cast<HPDF_REAL>(pageWidth_));
  HPDF_Page_SetHeight(next, static_cast<HPDF_REAL>(m_.pageHeight));
  page_ = next;
  // A new page carries no font, so the base font is set on it again.
  setBaseFont();
}

std::string PageDevice::image(std::string_view file, double x, double y, double width, double height) {
  if (!page_) return {};
  flushText();
  HPDF_Image img = doc_->loadImage(std::string(file));
  if (!img) return {};
  const double ownW = HPDF_Image_GetWidth(img), ownH = HPDF_Image_GetHeight(img);
  double w = ownW, h = ownH;
  // Width 0 keeps the image's own size. Otherwise width is in columns and height in lines, and
  // height 0 keeps the proportions: a 200 × 100 image at 10 columns of 7.2 points is 72 × 36.
  if (width != 0) {
    w = width * m_.charWidth;
    h = height == 0 ? (ownW > 0 ? ownH * w / ownW : 0) : height * m_.lineHeight;
  }
  const double top = pdfY(y) - kDrawDrop;
  // PDF places an image by its lower-left corner, hence top − h.
  HPDF_Page_DrawImage(page_, img, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(top - h),
                      static_cast<HPDF_REAL>(w), static_cast<HPDF_REAL>(h));
  return {};
}

std::string PageDevice::background(std::string_view file) {
  if (!page_) return {};
  flushText();
  HPDF_Image img = doc_->loadImage(std::string(file));
  if (img)
    HPDF_Page_DrawImage(page_, img, 0, 0, static_cast<HPDF_REAL>(pageWidth_), static_cast<HPDF_REAL>(m_.pageHeight));
  return {};
}

void PageDevice::setStroke(std::string_view colour) {
  // With no colour the stroke stays as it is; each line and rectangle resets it to black
  // afterwards.
  if (!hasColour(colour)) return;
  const Rgb c = colourFractions(colour);
  HPDF_Page_SetRGBStroke(page_, static_cast<HPDF_REAL>(c.red), static_cast<HPDF_REAL>(c.green),
                         static_cast<HPDF_REAL>(c.blue));
}

void PageDevice::setFill(std::string_view colour) {
  const Rgb c = colourFractions(colour);
  HPDF_Page_SetRGBFill(page_, static_cast<HPDF_REAL>(c.red), static_cast<HPDF_REAL>(c.green),
                       static_cast<HPDF_REAL>(c.blue));
}

std::string PageDevice::line(double x, double y, double length, double rows, double pen, std::string_view colour) {
  if (!page_) return {};
  flushText();
  setStroke(colour);
  HPDF_Page_SetLineWidth(page_, static_cast<HPDF_REAL>(pen != 0 ? pen : kThinPen));
  const double y0 = pdfY(y) - kDrawDrop;
  HPDF_Page_MoveTo(page_, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y0));
  // Length counts in columns and rows in lines; a positive row count slants the line down and to
  // the right.
  HPDF_Page_LineTo(page_, static_cast<HPDF_REAL>(x + length * m_.charWidth),
                   static_cast<HPDF_REAL>(y0 - rows * m_.lineHeight));
  HPDF_Page_Stroke(page_);
  HPDF_Page_SetLineWidth(page_, 0);
  HPDF_Page_SetRGBStroke(page_, 0, 0, 0);
  return {};
}

std::string PageDevice::rect(double x, double y, double width, double rows, double pen, std::string_view border,
                             std::string_view fill) {
  if (!page_) return {};
  flushText();
  setStroke(border);
  const bool filled = hasColour(fill);
  if (filled) setFill(fill);
  HPDF_Page_SetLineWidth(page_, static_cast<HPDF_REAL>(pen != 0 ? pen : kThinPen));
  // The negative height makes the rectangle extend downward from its top edge.
  HPDF_Page_Rectangle(page_, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(pdfY(y) - kDrawDrop),
                      static_cast<HPDF_REAL>(width * m_.charWidth), static_cast<HPDF_REAL>(-(rows * m_.lineHeight)));
  // No fill strokes the outline only; a fill equal to the border text fills only; otherwise fill
  // and stroke.
  if (!filled) HPDF_Page_Stroke(page_);
  else if (fill == border) HPDF_Page_Fill(page_);
  else HPDF_Page_FillStroke(page_);
  HPDF_Page_SetLineWidth(page_, 0);
  HPDF_Page_SetRGBStroke(page_, 0, 0, 0);
  HPDF_Page_SetRGBFill(page_, 0, 0, 0);
  return {};
}

void PageDevice::separator(double x, double y, std::string_view kind, std::string_view colour) {
  // Drawn half a line above y across pageWid_ columns; "=" takes a 0.5 pen, anything else the thin
  // one.
  line(x, y - m_.lineHeight / 2, pageWid_, 0, kind == "=" ? 0.5 : kThinPen, colour);
}

}  // namespace kob::report
