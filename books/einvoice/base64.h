// Base64: the base64 text of bytes and back, through libcrypto. The text is
// one line, or lines of 64 characters each ending in "\n" (the layout of
// "openssl enc -a"). Decoding ignores blanks and line ends, so the text of a
// pretty-printed XML or JSON reply is read as it comes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kob::einvoice {

class Base64 {
 public:
  enum class Layout { oneLine, lines64 };

  static std::string encode(std::string_view bytes, Layout layout = Layout::oneLine);
  // The bytes of `text`; nothing when any character other than the base64
  // alphabet, "=", blanks and line ends occurs, the length is wrong, or "="
  // stands anywhere but at the end closing a group of two or three
  // characters (a text of padding alone is refused). An empty text is empty
  // bytes.
  static std::optional<std::string> decode(std::string_view text);
};

}  // namespace kob::einvoice
