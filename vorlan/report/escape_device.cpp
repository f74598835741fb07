// EscapeDevice: the escape sequences, the page and the printer behind.
#include "vorlan/report/escape_device.h"

#include "platform/os/printers.h"
#include "vorlan/report/report.h"

namespace kob::report {

namespace {

constexpr char kEscByte = '\x1B';
constexpr char kRuleChar = '\x97';

// Puts the ESC byte in front, so esc("E") is the two bytes ESC and 'E'.
std::string esc(std::string_view tail) { return std::string(1, kEscByte) + std::string(tail); }

}  // namespace

void EscapeDevice::setCharacterMetrics(const Report& report) {
  const LayoutRecord& l = report.layout();
  // Only the first letter of the orientation counts, in either case; an empty orientation means
  // portrait.
  m_.landscape = !l.orient.empty() && (l.orient[0] == 'L' || l.orient[0] == 'l');
  m_.pageHeight = l.pageLen;
  m_.topMargin = m_.leftMargin = 0;
  // One unit is one line or one column, so engine rows and columns arrive here unchanged as
  // coordinates.
  m_.charHeight = m_.charWidth = m_.lineHeight = 1;
  setBottomMargin(l.footLen);
  pageWid_ = l.pageWid;
}

bool EscapeDevice::takeOverStream(Report& report) {
  Report* before = report.continued();
  if (!before || !before->device() || before->device()->type() != type()) return false;
  // The cast relies on equal device types meaning that the earlier device is an EscapeDevice too.
  auto* previous = static_cast<EscapeDevice*>(before->device());
  if (!previous->stream_ || !previous->stream_->isOpen()) return false;
  // Both reports now share one stream, so a whole chain goes into one print job or one file.
  stream_ = previous->stream_;
  return true;
}

bool EscapeDevice::prepare(Report& report, bool) {
  setCharacterMetrics(report);
  const bool continuing = takeOverStream(report);
  if (!continuing) {
    std::string target = printer_;
    // An empty name asks the system for its default printer. When there is none, the target stays
    // empty and prepare() fails.
    if (target.empty()) target = os::defaultPrinter().value_or("");
    if (target.empty()) {
      failure_ = "Nessuna stampante installata";
      return false;
    }
    stream_ = std::make_shared<PrinterStream>();
    // A target containing "/" is written as a file. Any other target becomes a raw print job named
    // after the report's file.
    if (target.find('/') != std::string::npos) {
      if (!stream_->openFile(report.runtime().service<files::FileSystem>(), target, false, PrinterStream::Kind::Printer)) {
        failure_ = stream_->error();
        return false;
      }
    } else {
      stream_->openPrintJob(target, report.fileName());
    }
  }
  stream_->moveTo(0, 0);
  // The reset goes out only at the start of a new output. A continued chain keeps the printer
  // state but still gets its own pitch and page length below.
  if (!continuing) stream_->writeControl(esc("@"));
  stream_->writeControl(pageWid_ > 80 ? "\x0F" : "\x12");
  // Only the low byte of the page length is sent: 66 gives 66, and 300 gives 44.
  stream_->writeControl(esc("C") + std::string(1, static_cast<char>(report.layout().pageLen & 0xFF)));
  stream_->resetCounters();
  return true;
}

void EscapeDevice::textOutAt(double x, double y, std::string_view text) {
  stream_->moveTo(static_cast<int>(y), static_cast<int>(x));
  stream_->write(text);
}

void EscapeDevice::textAttr(double x, double y, std::string_view text, const TextStyle& style) {
  std::string on, off;
  if (style.large) on += esc("W\x01"), off += esc("W") + std::string(1, '\0');
  if (style.bold > 0) on += esc("E"), off += esc("F");
  if (style.underline) on += esc("-\x01"), off += esc("-") + std::string(1, '\0');
  if (style.italic) on += esc("4"), off += esc("5");
  if (style.condensed) on += "\x0F", off += "\x12";
  stream_->moveTo(static_cast<int>(y), static_cast<int>(x));
  stream_->writeControl(on);
  stream_->write(text);
  // The off sequences follow the text, so the attributes do not carry over to later text.
  stream_->writeControl(off);
}

void EscapeDevice::separator(double x, double y, std::string_view kind, std::string_view) {
  const bool heavy = kind == "=";
  stream_->moveTo(static_cast<int>(y), static_cast<int>(x));
  if (heavy) stream_->writeControl(esc("E"));
  // The rule always spans the layout's page width starting at x, whatever x is. A negative width
  // gives an empty rule.
  stream_->write(std::string(static_cast<size_t>(std::max(pageWid_, 0)), kRuleChar));
  if (heavy) stream_->writeControl(esc("F"));
}

void EscapeDevice::endPage() { stream_->formFeed(); }

bool EscapeDevice::closeStream() {
  if (!stream_) return true;
  const bool ok = stream_->close();
  if (!ok) failure_ = stream_->error();
  return ok;
}

bool EscapeDevice::destroy(Report&, bool keepOpen) {
  // A kept-open output stays open for the next report of the chain, which takes it over in
  // prepare(). Only the last report adds the final form feed and closes the output.
  if (keepOpen || !stream_) return true;
  stream_->formFeed();
  return closeStream();
}

}  // namespace kob::report
