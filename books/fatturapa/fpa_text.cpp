// FatturaPA texts and numbers.
#include "books/fatturapa/fpa_text.h"

#include <cmath>

#include "platform/core/cents.h"
#include "platform/core/codepage.h"
#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::fatturapa {

namespace {

// The ASCII spelling of the Windows-1252 bytes 0x80-0x9F ("" for the
// undefined ones).
const char* spelling(unsigned char b) {
  static const char* const table[32] = {
      "EUR", "",   ",",  "f",  "\"", "...", "+",  "+",  "^",  "o/oo", "S", "<",  "OE", "",  "Z",  "",
      "",    "'",  "'",  "\"", "\"", "*",   "-",  "-",  "~",  "TM",   "s", ">",  "oe", "",  "z",  "Y"};
  // The index is the byte minus 0x80, so only bytes 0x80-0x9F may be passed. latin1() checks that
  // range before calling.
  return table[b - 0x80];
}

}  // namespace

std::string FpaText::latin1(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (unsigned char b : cp1252) {
    // Control bytes below 0x20 and DEL become blanks, and the final trim removes any at either
    // end. Bytes 0xA0 and above pass through unchanged as Latin-1.
    if (b < 0x20 || b == 0x7F) out += ' ';
    else if (b >= 0x80 && b < 0xA0) out += spelling(b);
    else out += static_cast<char>(b);
  }
  return trimmed(out);
}

std::string FpaText::utf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() + 8);
  // Each byte is taken as the code point of the same value, so a byte 0xE0 becomes two UTF-8
  // bytes.
  for (unsigned char b : latin1) cp1252::appendUtf8(out, static_cast<char32_t>(b));
  return out;
}

std::string FpaText::cut(std::string_view cp1252, size_t maxChars) {
  std::string l = latin1(cp1252);
  // The Latin-1 text has one byte per character, so cutting by bytes here cuts by characters. The
  // text is trimmed again so the cut leaves no trailing blank.
  if (l.size() > maxChars) l = trimmed(std::string_view(l).substr(0, maxChars));
  return utf8(l);
}

std::string FpaText::amount(int64_t cents) { return Cents::whole(cents).plain(); }

std::string FpaText::rate(int64_t hundredths) { return amount(hundredths); }

std::string FpaText::decimal(double value) {
  std::string s = trimmed(formatFixed(value, 40, 8));
  // A value that rounds to minus zero is written without its sign.
  if (s == "-0.00000000") s = "0.00000000";
  const size_t point = s.find('.');
  size_t end = s.size();
  while (end > point + 3 && s[end - 1] == '0') --end;
  return s.substr(0, end);
}

}  // namespace kob::fatturapa
