// HMAC-SHA-256 through libcrypto for the stored passwords.
#include "vorlan/users/password_seal.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/core/text.h"
#include "platform/lang/runtime.h"

namespace kob::users {

std::string passwordKey(Runtime& rt) {
  auto it = rt.settings().others.find("PWDKEY");
  if (it != rt.settings().others.end() && it->second.isText()) {
    std::string key = it->second.textCopy();
    if (!key.empty()) return key;
  }
  return kDefaultPasswordKey;
}

std::string paddedPassword(std::string_view typed) {
  return upperAscii(padRight(typed, 8));
}

std::string sealPassword(Runtime& rt, std::string_view code, std::string_view typed) {
  const std::string pwd = paddedPassword(typed);
  if (pwd == std::string(8, ' ')) return pwd;
  const std::string key = passwordKey(rt);
  const std::string data = std::string(code) + pwd;
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &len);
  return std::string(reinterpret_cast<const char*>(out), 8);
}

}  // namespace kob::users
