// Colour texts of attribute bytes.
#include "platform/console/colortext.h"

#include <cctype>

namespace kob {
namespace {

// The index is the colour number: bit 1 is blue, bit 2 green and bit 4 red, so 3 is "BG", 6 is
// "GR" and 7 is "W".
constexpr const char* kNames[8] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};

// One half of a pair: a colour index 0..15, or -1. "+" anywhere in the
// pair brightens the foreground, "*" the background.
int parseHalf(std::string_view s, bool& plus, bool& star) {
  std::string t;
  for (char c : s)
    if (c != ' ') t.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  // A half that is empty after blanks are removed counts as black (0).
  if (t.empty()) return 0;
  if (std::isdigit(static_cast<unsigned char>(t[0]))) {
    int v = 0;
    for (char c : t) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
      v = v * 10 + (c - '0');
      // Stops as soon as the value passes 15, so a long run of digits cannot overflow: "016" fails
      // at 16.
      if (v > 15) return -1;
    }
    return v;
  }
  int colour = 0;
  // The letters OR their bits, so their order does not matter: "GB" and "BG" both give 3.
  for (char c : t) {
    if (c == 'B') colour |= 1;
    else if (c == 'G') colour |= 2;
    else if (c == 'R') colour |= 4;
    else if (c == 'W') colour |= 7;
    else if (c == '+') plus = true;
    else if (c == '*') star = true;
    else if (c != 'N') return -1;
  }
  return colour;
}

}  // namespace

std::string colourText(uint8_t attr) {
  // Bits 0-2 name the foreground and bit 3 adds "+". 0x1F gives W, then "+", then background 1,
  // which is B: "W+/B".
  std::string out = kNames[attr & 7];
  if (attr & 0x08) out += "+";
  out += "/";
  out += kNames[(attr >> 4) & 7];
  if (attr & 0x80) out += "*";
  return out;
}

std::optional<uint8_t> parseColourText(std::string_view text) {
  size_t slash = text.find('/');
  std::string_view fg = text.substr(0, slash);
  std::string_view bg = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
  if (bg.find('/') != std::string_view::npos) return std::nullopt;
  bool plus = false, star = false;
  int f = parseHalf(fg, plus, star);
  // Both halves share the flags, so a "+" or "*" in either half counts.
  int b = parseHalf(bg, plus, star);
  if (f < 0 || b < 0) return std::nullopt;
  if (plus) f |= 8;
  if (star) b |= 8;
  // "N/GR*" gives f = 0 and b = 6 | 8 = 14, so the byte is 0xE0.
  return static_cast<uint8_t>((b << 4) | f);
}

}  // namespace kob
