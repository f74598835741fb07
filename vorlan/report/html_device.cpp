// HtmlDevice: page head, rows and cells, page end.
#include "vorlan/report/html_device.h"

#include <vector>

#include "platform/core/text.h"
#include "vorlan/report/report.h"
#include "vorlan/util/entities.h"

namespace kob::report {

namespace {

// Every line break in the page is CR LF.
constexpr std::string_view kEol = "\r\n";
constexpr std::string_view kTableOpen =
    "<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\">";
constexpr std::string_view kStyle =
    "<style type=\"text/css\">\r\n"
    "body { font-family: sans-serif; background-color: #ffffff; font-size: 75%; color: #000000; }\r\n"
    "h1 { font-family: sans-serif; font-size: 150%; color: #0000cc; font-weight: bold; "
    "background-color: #f0f0f0; }\r\n"
    ".updated { font-family: sans-serif; color: #cc0000; font-size: 110%; }\r\n"
    ".normaltext { font-family: sans-serif; font-size: 100%; color: #000000; font-weight: normal; "
    "text-transform: none; text-decoration: none; }\r\n"
    "</style>\r\n";

// Upper-case letters pass through as they are, so 'B' gives the tag "B".
std::string tagOf(char letter) {
  if (letter == 'l') return "big";
  if (letter == 'c') return "small";
  return std::string(1, letter);
}

}  // namespace

HtmlDevice::HtmlDevice(Runtime& rt) : TextDevice(rt, false, DeviceType::Html) {
  // The head starts here. prepare() completes it with the title and the style, but only for a new
  // output.
  cBuffer_ = "<html>" + std::string(kEol) + "<head>" + std::string(kEol) +
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";
}

void HtmlDevice::put(std::string_view text) { stream_->write(text); }

bool HtmlDevice::prepare(Report& report, bool) {
  if (!openOutput(report)) return false;
  // A page height far beyond any report keeps the engine from starting a new page.
  m_.pageHeight = 65536;
  // -1 means no row is open yet, so the first cell opens a row without closing another.
  nRow_ = -1;
  nCol_ = 0;
  if (continuing_) {
    // A continued chain gets only a new table on the page already open. The earlier report's
    // destroy() closed its table but not the body.
    put(std::string(kEol) + std::string(kTableOpen));
    return true;
  }
  cBuffer_ += std::string(kEol) + "<title>" + util::htmlEncode(report.fileName()) + "</title>" + std::string(kEol) +
              "</head>" + std::string(kEol) + std::string(kStyle) + "<body>" + std::string(kEol) +
              std::string(kTableOpen);
  put(cBuffer_);
  return true;
}

void HtmlDevice::cellWrite(double y, const CellValue& cell) {
  std::string text;
  std::string align;
  const Value& value = cell.value;
  const std::string_view attributes = cell.attributes;
  switch (value.type()) {
    case ValueType::Text: text = util::htmlEncode(cell.printed); break;
    case ValueType::Logical: text = value.asLogical() ? "SI" : "NO"; break;
    // Dates ignore the picture and always print as day/month/year.
    case ValueType::Date: text = value.asDate().format("dd/mm/yyyy"); break;
    case ValueType::Number:
      align = " align=\"right\"";
      text = util::htmlEncode(cell.printed);
      break;
    // Other value types produce no cell and do not move to a new row.
    default: return;
  }
  // A y different from the open row's closes that row, if there is one, and opens a new one. Cells
  // with the same y therefore share a row.
  if (y != nRow_) {
    nCol_ = 1;
    if (nRow_ >= 0) put(std::string(kEol) + "</tr>");
    put(std::string(kEol) + "<tr>");
    nRow_ = y;
  } else {
    ++nCol_;
  }
  std::string td = std::string(kEol) + "<td" + align + ">";
  std::vector<std::string> tags;
  for (char c : attributes)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) tags.push_back(tagOf(c));
  for (const std::string& t : tags) td += "<" + t + ">";
  td += trimmed(text);
  for (auto t = tags.rbegin(); t != tags.rend(); ++t) td += "</" + *t + ">";
  put(td + "</td>");
}

bool HtmlDevice::destroy(Report& report, bool keepOpen) {
  if (!stream_) return true;
  // The table is closed at the end of every report, whether or not the chain continues.
  put(std::string(kEol) + "</table>");
  if (keepOpen) return true;
  put(std::string(kEol) + "</body>" + std::string(kEol) + "</html>");
  // When closing fails, the page is not shown and false reports the failure.
  if (!closeStream()) return false;
  showFile(report.fileName());
  return true;
}

}  // namespace kob::report
