// Outside text brought to the tables' code page, and the bytes refused.
#include "books/importers/source_text.h"

#include <cstdio>

#include "platform/core/codepage.h"

namespace kob::importers {

namespace {

// The length of the UTF-8 sequence starting at `at`, 0 when it is not one.
size_t sequenceAt(std::string_view s, size_t at) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(at);
  // The lead byte gives the length: below 0x80 is 1, C2-DF is 2, E0-EF is 3 and F0-F4 is 4. C0,
  // C1, F5-FF and stray continuation bytes give 0, as does a sequence cut off by the end of the
  // text.
  size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0 || at + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((b(at + i) & 0xC0) != 0x80) return 0;
  // These second-byte limits reject what the continuation mask alone accepts, for example E0 80 80
  // or ED A0 80.
  if (c == 0xE0 && b(at + 1) < 0xA0) return 0;  // overlong
  if (c == 0xED && b(at + 1) > 0x9F) return 0;  // surrogates
  if (c == 0xF0 && b(at + 1) < 0x90) return 0;  // overlong
  if (c == 0xF4 && b(at + 1) > 0x8F) return 0;  // beyond U+10FFFF
  return n;
}

char32_t codePoint(std::string_view s, size_t at, size_t n) {
  const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  if (n == 1) return b(at);
  // The lead byte keeps its payload bits and each continuation byte adds six, so C3 A8 gives (0x03
  // << 6) | 0x28 = 0xE8.
  char32_t cp = b(at) & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (b(at + i) & 0x3F);
  return cp;
}

}  // namespace

bool writtenInUtf8(std::string_view bytes) {
  bool wide = false;
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = sequenceAt(bytes, at);
    // A single invalid sequence anywhere means the bytes are not treated as UTF-8.
    if (n == 0) return false;
    wide = wide || n > 1;
    at += n;
  }
  // Plain ASCII returns false, so such a file is kept as it is, without conversion.
  return wide;
}

std::string tableText(std::string_view line, bool utf8) {
  if (!utf8) return std::string(line);
  std::string out;
  for (size_t at = 0; at < line.size();) {
    const size_t n = sequenceAt(line, at);
    if (n == 0) {  // not reached for a file found to be UTF-8
      out += '?';
      ++at;
      continue;
    }
    const char32_t cp = codePoint(line, at, n);
    const unsigned char byte = cp1252::hasByte(cp) ? cp1252::fromUnicode(cp) : cp1252::closestByte(cp);
    // When neither an exact nor a closest byte exists, a zero byte is replaced by '?'.
    out += static_cast<char>(byte != 0 ? byte : '?');
    at += n;
  }
  return out;
}

std::string foreignByte(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes 0x80-0x9F count as control only when the code page maps them below U+00A0; those
    // mapped to printable characters pass. The position is 1-based, so index 6 is reported as
    // position 7.
    const bool control = (c < 0x20 && c != '\t') || c == 0x7F || (c >= 0x80 && c <= 0x9F && cp1252::toUnicode(c) < 0xA0);
    if (!control && c != 0xFF) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", c);
    return std::string(control ? "carattere di controllo " : "carattere non ammesso ") + hex + " in posizione " +
           std::to_string(i + 1);
  }
  return {};
}

}  // namespace kob::importers
