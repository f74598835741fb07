// XML and HTML character entities for the program's Windows-1252 texts:
// escaping for XML (no change of character set), decoding of XML values read
// from UTF-8 files (named and the listed decimal entities, in one pass), and
// escaping for HTML output (HTML 4 entity names, then UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace kob::util {

// "&" ">" "'" "<" and the double quote as "&amp;" "&gt;" "&apos;" "&lt;"
// "&quot;"; nothing else changes.
std::string xmlEncode(std::string_view text);

// UTF-8 to Windows-1252 (a character the code page lacks becomes "?"), then,
// in one left-to-right pass whose results are never examined again, the five
// XML entities, the HTML 4 names of the Windows-1252 characters 128-255, the
// decimal entities of the five XML characters and of 160-255, and one decimal
// entity for each defined character 128-159. Any other entity stays as it is.
std::string xmlDecode(std::string_view utf8);

// The five XML characters as xmlEncode does, every character 128-255 with an
// HTML 4 name by "&name;", Z caron and z caron by "&#381;" and "&#382;"; the
// result converted to UTF-8.
std::string htmlEncode(std::string_view text);

// The HTML 4 entity name of a Windows-1252 byte 128-255, or "" when it has none.
std::string_view htmlEntityName(unsigned char byte);

}  // namespace kob::util
