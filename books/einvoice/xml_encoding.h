// XmlEncoding: the bytes of an XML text from outside turned into UTF-8
// before they are parsed. The encoding is the one libxml2 would read: a
// byte-order mark (UTF-8, UTF-16, UTF-32) or the first bytes of a 16- or
// 32-bit text without one, else the encoding the declaration names
// (UTF-8 when none; a 16-bit name on an 8-bit text is read as UTF-8, as
// libxml2 does). Any encoding libxml2 has a converter for is converted
// through it; one it has none for, or one that does not read its own
// declaration back (an EBCDIC name on an ASCII text), is refused naming it.
// The result is always valid UTF-8: a byte that is not (Latin-1 bytes in
// a text said to be UTF-8) or that the encoding cannot hold is refused
// naming its position in the file, counted from 0 as the parser does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kob::einvoice {

class XmlEncoding {
 public:
  // `text` as UTF-8: left as it is when it already was one (less its
  // byte-order mark), else pointed at `converted`. False with `problem` in
  // Italian when it cannot be read.
  static bool toUtf8(std::string_view& text, std::string& converted, std::string& problem);
  // The offset of the first byte that does not belong to a valid UTF-8
  // sequence (overlong forms, surrogates and code points above U+10FFFF
  // included); npos when there is none.
  static size_t invalidUtf8(std::string_view text);
  // Whether the text's first bytes show a 16- or 32-bit encoding.
  static bool wide(std::string_view text);
  // The encoding named by the XML declaration, upper case; "" when none.
  static std::string declared(std::string_view text);

 private:
  static bool validOutput(std::string_view text, const std::string& encoding, std::string& problem);
};

}  // namespace kob::einvoice
