// RequestCipher: the encryption of a plain request for the intermediary's
// service, AES-256-CBC with PKCS#7 padding under a key of 64 and an IV of 32
// hexadecimal digits, written in base64 lines of 64 characters each ending
// in "\n" (the form of "enc -aes-256-cbc -e -a -nosalt -K key -iv iv").
// Everything stays in memory; the key bytes are wiped after use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kob::intermediary {

class RequestCipher {
 public:
  // The encrypted text; nothing, with `problem` in Italian (never the key
  // or the IV), when they are not hexadecimal of the right length or the
  // library fails.
  static std::optional<std::string> encrypt(std::string_view plain, std::string_view keyHex, std::string_view ivHex,
                                            std::string& problem);
};

}  // namespace kob::intermediary
