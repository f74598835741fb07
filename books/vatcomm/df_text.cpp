// Free texts of the invoice-data communication.
#include "books/vatcomm/df_text.h"

#include "platform/core/text.h"

namespace kob::vatcomm {
namespace {

// The Latin-1 text of one code-page byte.
std::string latin1(unsigned char c) {
  // Control bytes and 0x7F become a blank.
  if (c < 0x20 || c == 0x7F) return " ";
  // ASCII and bytes from 0xA0 up are already Latin-1 and pass unchanged; only 0x80 to 0x9F need
  // mapping, and any byte not listed becomes a blank.
  if (c < 0x80 || c >= 0xA0) return std::string(1, static_cast<char>(c));
  switch (c) {
    case 0x80: return "EUR";
    case 0x82: case 0x91: case 0x92: return "'";
    case 0x84: case 0x93: case 0x94: return "\"";
    case 0x85: return "...";
    case 0x8A: return "S";
    case 0x8C: return "OE";
    case 0x8E: return "Z";
    case 0x96: case 0x97: return "-";
    case 0x99: return "TM";
    case 0x9A: return "s";
    case 0x9C: return "oe";
    case 0x9E: return "z";
    case 0x9F: return "Y";
    case 0x83: return "f";
    case 0x8B: return "<";
    case 0x9B: return ">";
    default: return " ";
  }
}

// Latin-1 to UTF-8 in at most two bytes; for example, 0xE8 becomes 0xC3 0xA8.
void appendUtf8(std::string& out, unsigned char c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string dfText(std::string_view cp1252, size_t max) {
  std::string plain;
  for (char c : trimmedView(cp1252)) plain += latin1(static_cast<unsigned char>(c));
  // The cut counts Latin-1 characters after transliteration, so an expansion such as "EUR" uses up
  // the length. The text is trimmed again because the cut can leave trailing blanks. The UTF-8
  // result may be up to twice `max` bytes.
  plain = trimmed(std::string_view(plain).substr(0, std::min(max, plain.size())));
  std::string out;
  for (char c : plain) appendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

}  // namespace kob::vatcomm
