// PrinterDevice: the fitted page and the job sent to the printing system.
#include "vorlan/report/printer_device.h"

#include "platform/os/printers.h"
#include "vorlan/report/pdf_device.h"
#include "vorlan/report/report.h"

namespace kob::report {

namespace {

constexpr double kPrinterPointsPerInch = 72;
// Six lines per inch at 72 points per inch makes LineHeight 12.
constexpr double kPrinterLinesPerInch = 6;
constexpr double kPrinterBaseCharWidth = 7.2;

}  // namespace

// Example: "/tmp/lista.stp" with code "stp" gives "lista". The suffix is removed only for a
// non-empty code that matches the end exactly, and a name left empty becomes "KOB".
std::string PrinterDevice::jobName(const std::string& fileName, const std::string& deviceCode) {
  std::string name = fileName;
  const std::string suffix = "." + deviceCode;
  if (!deviceCode.empty() && name.size() >= suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name.empty() ? std::string("KOB") : name;
}

bool PrinterDevice::prepare(Report& report, bool) {
  // An empty name asks the system for its default destination; when there is no default the name
  // stays empty and prepare fails.
  if (printer_.empty()) printer_ = os::defaultPrinter().value_or("");
  if (printer_.empty()) {
    failure_ = "Nessuna stampante predefinita";
    return false;
  }
  LayoutRecord& l = report.layout();
  m_.landscape = !l.orient.empty() && (l.orient[0] == 'L' || l.orient[0] == 'l');
  // A width of zero or less counts as 80 columns, and any copy count below 2 as one copy.
  pageWid_ = l.pageWid > 0 ? l.pageWid : 80;
  copies_ = l.copies > 1 ? l.copies : 1;
  const PaperSize paper = paperSize(l.paperType, m_.landscape);
  if (!takeDocument(report, false) || !addPage(paper)) return false;
  // The media name is taken after the page is added, from the page's width and height.
  media_ = os::mediaForSize(pageWidth_, m_.pageHeight);
  m_.topMargin = marginUnits(l.topMargin, kPrinterPointsPerInch);
  m_.leftMargin = marginUnits(l.leftMargin, kPrinterPointsPerInch);
  // The right margin mirrors the left one, and the layout's columns share the width in between:
  // 560 points over 80 columns gives 7 points each and a scaling of 7 / 7.2, about 0.97.
  rightMargin_ = pageWidth_ - m_.leftMargin + 1;
  m_.charWidth = (rightMargin_ - m_.leftMargin - 1) / pageWid_;
  xScaling_ = m_.charWidth / kPrinterBaseCharWidth;
  m_.charHeight = 12;
  m_.lineHeight = kPrinterPointsPerInch / kPrinterLinesPerInch;
  setBottomMargin(l.footLen);
  return true;
}

// The keep-open flag is ignored, so each report builds and sends its own document.
bool PrinterDevice::destroy(Report& report, bool) {
  flushText();
  if (!doc_ || !page_) return true;
  std::shared_ptr<PdfDocument> doc = std::move(doc_);
  page_ = nullptr;
  std::string bytes;
  // The document is saved into memory, and those bytes become the job's data.
  if (!doc->saveToMemory(bytes)) {
    failure_ = "Impossibile preparare la stampa: " + doc->errorText();
    return false;
  }
  os::PrintJob job{jobName(report.fileName(), report.deviceCode()), "application/pdf", copies_, media_,
                   m_.landscape};
  return os::printDocument(printer_, job, bytes, failure_);
}

}  // namespace kob::report
