// Message lines: splitting, wrapping, centring, and argument conversion.
#include "vorlan/forms/message/message_text.h"

#include <algorithm>
#include <cmath>

#include "platform/console/colortext.h"
#include "platform/lang/runtime.h"
#include "platform/lang/stdlib.h"

namespace kob::forms {

std::vector<std::string> splitMessageLines(std::string_view text) {
  // Starting with one empty line makes an empty text a single line, and a break at the end add one
  // more.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == kLineMark || c == '\n') {
      lines.emplace_back();
    } else if (c == '\r') {
      // A CR followed by LF is a single break: "a\r\nb" gives two lines, not three.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

std::vector<std::string> splitAt(std::string_view text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) parts.emplace_back();
    else parts.back().push_back(c);
  }
  return parts;
}

namespace {

// Breaks one line into pieces of at most `width` characters.
void wrapOne(std::string_view line, size_t width, std::vector<std::string>& out) {
  while (line.size() > width) {
    // rfind starts at index width, so a blank exactly at the width is a valid cut and the piece
    // fills the width: "abc def" at width 3 cuts at 3, giving "abc" and "def".
    size_t cut = line.rfind(' ', width);
    // A blank at index 0 would give an empty piece and remove only that blank, so the line is cut
    // hard at the width instead, which always shortens it.
    if (cut == std::string_view::npos || cut == 0) {
      out.emplace_back(line.substr(0, width));
      line.remove_prefix(width);
    } else {
      out.emplace_back(line.substr(0, cut));
      // The blank at the cut goes to neither piece.
      line.remove_prefix(cut + 1);
    }
  }
  out.emplace_back(line);
}

}  // namespace

std::vector<std::string> wrapLines(const std::vector<std::string>& lines, int width) {
  // Width is held at 1 or more because at zero wrapOne would remove nothing and never end.
  const size_t w = static_cast<size_t>(std::max(width, 1));
  std::vector<std::string> out;
  for (const std::string& line : lines) wrapOne(line, w, out);
  return out;
}

int longestLine(const std::vector<std::string>& lines) {
  size_t n = 0;
  for (const std::string& l : lines) n = std::max(n, l.size());
  return static_cast<int>(n);
}

std::string centred(std::string_view text, int width) {
  if (width <= 0) return {};
  const size_t w = static_cast<size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  // "ab" in 7 columns gets (7 - 2) / 2 = 2 blanks before it and 3 after.
  std::string out((w - text.size()) / 2, ' ');
  out.append(text);
  out.resize(w, ' ');
  return out;
}

std::string messageText(Runtime& rt, const Value& v) {
  switch (v.type()) {
    case ValueType::Text: return v.textCopy();
    case ValueType::Number: return stdlib::numberText(rt, v, std::nullopt, std::nullopt);
    case ValueType::Logical: return v.asLogical() ? ".T." : ".F.";
    case ValueType::Date: return v.asDate().format(rt.settings().dateFormat);
    case ValueType::Nil: return "NIL";
    // Other value types give an empty text.
    default: return {};
  }
}

uint8_t colourArg(const Value& v, uint8_t fallback) {
  if (v.isNumber()) {
    double n = v.asNumber();
    // The range test also rejects NaN; 30.7 floors to 30.
    if (n >= 0 && n <= 255) return static_cast<uint8_t>(std::floor(n));
    return fallback;
  }
  if (v.isText()) return parseColourText(v.asText()).value_or(fallback);
  return fallback;
}

}  // namespace kob::forms
