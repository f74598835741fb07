// XML and HTML character entities for Windows-1252 texts.
#include "vorlan/util/entities.h"

#include <array>
#include <optional>
#include <unordered_map>

#include "platform/core/codepage.h"

namespace kob::util {

namespace {

// HTML 4 names of the bytes 128..255 ("" where there is none).
constexpr std::array<std::string_view, 128> kHighNames = {
    "euro",   "",       "sbquo",  "fnof",   "bdquo",  "hellip", "dagger", "Dagger",  // 128
    "circ",   "permil", "Scaron", "lsaquo", "OElig",  "",       "",       "",        // 136
    "",       "lsquo",  "rsquo",  "ldquo",  "rdquo",  "bull",   "ndash",  "mdash",   // 144
    "tilde",  "trade",  "scaron", "rsaquo", "oelig",  "",       "",       "Yuml",    // 152
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",    // 160
    "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",    // 168
    "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",  // 176
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",  // 184
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",  // 192
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",    // 200
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",   // 208
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",   // 216
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",  // 224
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",    // 232
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",  // 240
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",    // 248
};

// The one decimal entity that XML values use for each defined byte 128..159.
struct NumericEntity {
  // The Windows-1252 byte that the entity decodes to.
  unsigned char byte;
  // The decimal number written after "&#".
  int code;
};
// Bytes 128 to 159 that are absent from this list get no decimal entity, so decoding leaves such
// entities as they are.
constexpr std::array<NumericEntity, 27> kLowNumeric = {{
    {128, 8364}, {130, 130}, {131, 402}, {132, 132}, {133, 8230}, {134, 134}, {135, 135},
    {136, 710},  {137, 137}, {138, 352}, {139, 139}, {140, 338},  {142, 381}, {145, 145},
    {146, 146},  {147, 147}, {148, 148}, {149, 8226}, {150, 150}, {151, 151}, {152, 732},
    {153, 153},  {154, 353}, {155, 155}, {156, 339},  {158, 382}, {159, 376},
}};

// The longest entity body we look up ("#8364", "Ccedil", "frac14", "hellip", "permil").
constexpr size_t kMaxEntityBody = 8;

// Shared by xmlEncode and htmlEncode, so both escape the same five characters in the same way.
std::optional<std::string_view> xmlEscape(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '>': return "&gt;";
    case '\'': return "&apos;";
    case '<': return "&lt;";
    case '"': return "&quot;";
    default: return std::nullopt;
  }
}

// Entity body (the text between "&" and ";") -> byte.
using EntityTable = std::unordered_map<std::string, unsigned char>;

// emplace never replaces an existing key, so for a repeated body the first entry added is the one
// kept.
EntityTable buildDecodeTable() {
  EntityTable t = {{"amp", '&'},  {"gt", '>'},   {"apos", '\''}, {"lt", '<'},  {"quot", '"'},
                   {"#34", '"'},  {"#38", '&'},  {"#39", '\''},  {"#60", '<'}, {"#62", '>'}};
  for (int b = 128; b < 256; ++b) {
    std::string_view name = kHighNames[static_cast<size_t>(b - 128)];
    if (!name.empty()) t.emplace(std::string(name), static_cast<unsigned char>(b));
    // From 160 up the decimal entity is the byte value itself, because Windows-1252 matches
    // Unicode there; 128 to 159 come from kLowNumeric.
    if (b >= 160) t.emplace(std::string("#").append(std::to_string(b)), static_cast<unsigned char>(b));
  }
  for (const NumericEntity& e : kLowNumeric) t.emplace(std::string("#").append(std::to_string(e.code)), e.byte);
  return t;
}

const EntityTable& decodeTable() {
  // Built once, on first use; a function-local static is initialized only once, even when several
  // first calls run at the same time.
  static const EntityTable table = buildDecodeTable();
  return table;
}

}  // namespace

std::string_view htmlEntityName(unsigned char byte) {
  // Bytes below 128 have no name here; the five XML characters are handled by xmlEscape.
  return byte >= 128 ? kHighNames[byte - 128u] : std::string_view();
}

std::string xmlEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (auto e = xmlEscape(c)) out.append(*e);
    else out.push_back(c);
  }
  return out;
}

std::string xmlDecode(std::string_view utf8) {
  // Converting first means that each entity decodes to a single Windows-1252 byte, which is pushed
  // as it is.
  const std::string text = cp1252::fromUtf8(utf8, '?');
  const EntityTable& table = decodeTable();
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '&') {
      size_t semi = text.find(';', i + 1);
      // A body longer than kMaxEntityBody cannot be in the table, so the lookup is skipped; this
      // also bounds the substring that gets copied.
      if (semi != std::string::npos && semi - i - 1 <= kMaxEntityBody) {
        auto it = table.find(text.substr(i + 1, semi - i - 1));
        if (it != table.end()) {
          out.push_back(static_cast<char>(it->second));
          // Scanning resumes after the ";", so a decoded byte is never read again: "&amp;lt;"
          // gives "&lt;", not "<".
          i = semi + 1;
          continue;
        }
      }
    }
    // An unknown or unterminated entity copies only its "&", and the scan goes on from the next
    // character.
    out.push_back(text[i++]);
  }
  return out;
}

std::string htmlEncode(std::string_view text) {
  std::string coded;
  coded.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // The five XML characters take their XML escape; only bytes 128 to 255 can reach the name
    // lookup.
    if (auto e = xmlEscape(c)) {
      coded.append(*e);
    } else if (std::string_view name = htmlEntityName(byte); !name.empty()) {
      coded.push_back('&');
      coded.append(name);
      coded.push_back(';');
    } else if (byte == 142) {
      coded.append("&#381;");
    } else if (byte == 158) {
      coded.append("&#382;");
    } else {
      coded.push_back(c);
    }
  }
  // Bytes without an entity, including the 128 to 255 ones that have no name, are converted to
  // UTF-8 here.
  return cp1252::toUtf8(coded);
}

}  // namespace kob::util
