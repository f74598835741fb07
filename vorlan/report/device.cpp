// ReportDevice: the metric rule, the empty default answers, colour texts.
#include "vorlan/report/device.h"

#include <cmath>

namespace kob::report {

// Each letter counts on its own and in any order. Letters are case-sensitive and unknown ones are
// skipped, so "bbu" gives bold 2 with underline, and "B" gives nothing.
TextStyle TextStyle::parse(std::string_view letters) {
  TextStyle s;
  for (char c : letters) {
    if (c == 'b') ++s.bold;
    else if (c == 'u') s.underline = true;
    else if (c == 'i') s.italic = true;
    else if (c == 'l') s.large = true;
    else if (c == 'c') s.condensed = true;
  }
  return s;
}

int ReportDevice::maxRow() const {
  // A zero or negative line height, as before the metrics are set, gives 0 instead of a division
  // by zero.
  if (m_.lineHeight <= 0) return 0;
  // With TopMargin 0, LineHeight 1 and BottomMargin 64 this is floor(65 / 1) - 1 = 64.
  return static_cast<int>(std::floor((m_.bottomMargin - m_.topMargin + 1) / m_.lineHeight)) - 1;
}

void ReportDevice::setBottomMargin(int footLen) {
  // For a 66-line page with TopMargin 0, LineHeight 1 and 3 footer lines: 66 - 0 - 3 + 1 = 64.
  m_.bottomMargin = m_.pageHeight - m_.topMargin - footLen * m_.lineHeight + 1;
}

void ReportDevice::textOutAt(double, double, std::string_view) {}

// The default drops the style and prints the plain text, so a device that implements only
// textOutAt still shows attributed text.
void ReportDevice::textAttr(double x, double y, std::string_view text, const TextStyle&) { textOutAt(x, y, text); }

std::string ReportDevice::image(std::string_view, double, double, double, double) { return {}; }

std::string ReportDevice::background(std::string_view) { return {}; }

std::string ReportDevice::line(double, double, double, double, double, std::string_view) { return {}; }

std::string ReportDevice::rect(double, double, double, double, double, std::string_view, std::string_view) {
  return {};
}

void ReportDevice::separator(double, double, std::string_view, std::string_view) {}

void ReportDevice::cellWrite(double, const CellValue&) {}

// A device without formulas of its own writes the computed value as an ordinary cell.
void ReportDevice::cellFormula(double y, const CellValue& cell, std::string_view) { cellWrite(y, cell); }

Rgb colourFractions(std::string_view bgrHex) {
  std::string hex(bgrHex);
  // Shorter texts get leading zeros, so "FF" becomes "0000FF". Longer texts keep all their digits,
  // and only the last six are read.
  if (hex.size() < 6) hex.insert(0, 6 - hex.size(), '0');
  auto part = [&](size_t from) {
    if (from + 2 > hex.size()) return 0.0;
    unsigned v = 0;
    for (size_t i = from; i < from + 2; ++i) {
      const char c = hex[i];
      // Any character that is not a hexadecimal digit counts as 0 and does not stop the
      // conversion.
      const unsigned d = (c >= '0' && c <= '9') ? unsigned(c - '0')
                         : (c >= 'a' && c <= 'f') ? unsigned(c - 'a' + 10)
                         : (c >= 'A' && c <= 'F') ? unsigned(c - 'A' + 10)
                                                  : 0u;
      v = v * 16 + d;
    }
    return v / 255.0;
  };
  // Blue from the first two digits, green from the next two, red from the last two.
  const size_t n = hex.size();
  // Rgb is ordered red, green, blue, so red comes from the last pair: "0000FF" gives red 255 / 255
  // = 1.0, green 0 and blue 0.
  return Rgb{part(n - 2), part(n - 4), part(n - 6)};
}

}  // namespace kob::report
