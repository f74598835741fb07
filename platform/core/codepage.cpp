// Windows-1252 tables and the Italian collation permutation.
#include "platform/core/codepage.h"

#include <array>
#include <cstring>

namespace kob::cp1252 {

namespace {

// Code points of the bytes 0x80 to 0x9F.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Bytes 0x80 to 0x9F go through the table, and every other byte is its own code point.
char32_t toUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

// Code points below 0x80 and from 0xA0 to 0xFF always have a byte; any other only when it is in
// the table.
bool hasByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return true;
  for (char32_t h : kHigh)
    if (h == cp) return true;
  return false;
}

// The inverse of toUnicode, searching the 32 table entries in turn. A code point with no byte
// gives `fallback`.
unsigned char fromUnicode(char32_t cp, unsigned char fallback) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return fallback;
}

// An exact byte wins first. Because fallback 0 marks "no byte", code point 0 also falls through to
// the checks below and still ends at 0. Next come Latin Extended-A and four comma-below letters.
// Anything else returns 0, meaning no close letter.
unsigned char closestByte(char32_t cp) {
  if (unsigned char b = fromUnicode(cp, 0)) return b;
  // Latin Extended-A, U+0100 to U+017F: the letter each one is written on.
  static constexpr std::string_view kExtendedA =
      "AaAaAaCcCcCcCcDd" "DdEeEeEeEeEeGgGg" "GgGgHhHhIiIiIiIi" "IiIiJjKkkLlLlLlL"
      "lLlNnNnNnnNnOoOo" "OoOoRrRrRrSsSsSs" "SsTtTtTtUuUuUuUu" "UuUuWwYyYZzZzZzs";
  // The string holds one letter per code point of the block, indexed by cp - 0x100.
  if (cp >= 0x100 && cp <= 0x17F) return static_cast<unsigned char>(kExtendedA[cp - 0x100]);
  switch (cp) {  // Romanian comma below
    case 0x218: return 'S';
    case 0x219: return 's';
    case 0x21A: return 'T';
    case 0x21B: return 't';
    default: return 0;
  }
}

// Writes one to four bytes chosen by the code point's range, with the lead byte's high bits
// marking the length.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string toUtf8(std::string_view text) {
  std::string out;
  // An eighth more room is reserved because each byte from 0x80 up takes two or three bytes in
  // UTF-8.
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) appendUtf8(out, toUnicode(static_cast<unsigned char>(c)));
  return out;
}

// A bad lead byte, a sequence cut short by the end, or a bad continuation byte each give one
// `fallback` byte, and decoding resumes at the next byte. Decoded code points with no byte also
// become `fallback`. For example, C3 A8 gives (0x03 << 6) | 0x28 = 0xE8, which is byte 0xE8.
std::string fromUtf8(std::string_view s, unsigned char fallback) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Lead forms 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx give lengths 1 to 4. Continuation bytes
    // and bytes from 0xF8 up give 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(static_cast<char>(fallback));
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(static_cast<char>(fallback));
      ++i;
      continue;
    }
    out.push_back(static_cast<char>(fromUnicode(cp, fallback)));
    i += static_cast<size_t>(len);
  }
  return out;
}

}  // namespace kob::cp1252

namespace kob::collation {

namespace {

// weight maps a byte to its rank and byte maps a rank back; once built, the two arrays are inverse
// permutations of 0 to 255.
struct Tables {
  std::array<uint8_t, 256> weight{};
  std::array<unsigned char, 256> byte{};
};

// Letters in collation order, each followed by its accented forms.
constexpr const char* kUpper =
    "A\xC0\xC1\xC2\xC3\xC4\xC5\xC6" "B" "C\xC7" "D\xD0" "E\xC8\xC9\xCA\xCB" "FGH"
    "I\xCC\xCD\xCE\xCF" "JKLM" "N\xD1" "O\xD2\xD3\xD4\xD5\xD6\xD8" "PQR" "S\x8A" "T"
    "U\xD9\xDA\xDB\xDC" "VWX" "Y\xDD\x9F" "Z\x8E\xDE";
constexpr const char* kLower =
    "a\xE0\xE1\xE2\xE3\xE4\xE5\xE6" "b" "c\xE7" "d\xF0" "e\xE8\xE9\xEA\xEB" "fgh"
    "i\xEC\xED\xEE\xEF" "jklm" "n\xF1" "o\xF2\xF3\xF4\xF5\xF6\xF8" "pqr" "s\x9A\xDF" "t"
    "u\xF9\xFA\xFB\xFC" "vwx" "y\xFD\xFF" "z\x9E\xFE";

// Places bytes in rank order: bytes below 'A' keep their own value as weight, then the upper-case
// string, then '[' through '`', then the lower-case string, then every unplaced byte from '{' up.
// So 'A' weighs 65 and each accented form ranks right after its letter. The tables are a
// permutation only if each string byte appears once and the strings hold every letter A to Z and a
// to z.
Tables build() {
  Tables t;
  bool placed[256] = {};
  int next = 0;
  auto place = [&](unsigned char b) {
    t.weight[b] = static_cast<uint8_t>(next);
    t.byte[static_cast<size_t>(next)] = b;
    placed[b] = true;
    ++next;
  };
  for (int b = 0; b < 'A'; ++b) place(static_cast<unsigned char>(b));
  for (const char* p = kUpper; *p; ++p) place(static_cast<unsigned char>(*p));
  for (int b = '[' ; b < 'a'; ++b) place(static_cast<unsigned char>(b));
  for (const char* p = kLower; *p; ++p) place(static_cast<unsigned char>(*p));
  for (int b = '{'; b < 256; ++b)
    if (!placed[b]) place(static_cast<unsigned char>(b));
  return t;
}

// Built on first use and kept for the process; C++ makes that first initialisation thread-safe.
const Tables& tables() {
  static const Tables t = build();
  return t;
}

}  // namespace

uint8_t weight(unsigned char byte) { return tables().weight[byte]; }
unsigned char byteOf(uint8_t w) { return tables().byte[w]; }

// The first differing byte decides by weight, and otherwise the shorter string sorts first. Only
// the sign of the result carries meaning.
int compare(std::string_view a, std::string_view b) {
  const auto& w = tables().weight;
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char ca = static_cast<unsigned char>(a[i]);
    const unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return static_cast<int>(w[ca]) - static_cast<int>(w[cb]);
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Replaces each byte by its weight, so a plain byte comparison of two results orders them as
// compare does.
std::string toWeights(std::string_view text) {
  const auto& w = tables().weight;
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(w[static_cast<unsigned char>(text[i])]);
  return out;
}

// Undoes toWeights by mapping each rank back to its byte.
std::string fromWeights(std::string_view weights) {
  const auto& b = tables().byte;
  std::string out(weights.size(), '\0');
  for (size_t i = 0; i < weights.size(); ++i) out[i] = static_cast<char>(b[static_cast<unsigned char>(weights[i])]);
  return out;
}

}  // namespace kob::collation
