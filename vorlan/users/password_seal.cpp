// PBKDF2 and HMAC through libcrypto for the stored passwords.
#include "vorlan/users/password_seal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

#include "platform/core/text.h"
#include "platform/lang/runtime.h"

namespace kob::users {
namespace {

// Computes and checks the 8-byte password seals stored for users. sealWithKey pads and upper-cases
// the password and returns it unchanged when blank. Otherwise it runs PBKDF2-HMAC-SHA-256 with a
// salt of the user code, a zero byte and the key. legacySeal computes the earlier HMAC form.
// matchSeal tries the current seal first and the legacy one second, under the key from
// passwordKey, and reports which one matched so the caller can replace a legacy seal.
const std::string kBlankSeal(kSealWidth, ' ');

// The salt: the user code and the key, apart.
std::string saltOf(std::string_view key, std::string_view code) {
  std::string salt(code);
  // The zero byte keeps the two parts apart: code "1" with key "2X" and code "12" with key "X"
  // give different salts.
  salt.push_back('\0');
  salt.append(key);
  return salt;
}

}  // namespace

std::string passwordKey(Runtime& rt) {
  auto it = rt.settings().others.find("PWDKEY");
  if (it != rt.settings().others.end() && it->second.isText()) {
    std::string key = it->second.textCopy();
    if (!key.empty()) return key;
  }
  return kDefaultPasswordKey;
}

std::string paddedPassword(std::string_view typed) { return upperAscii(padRight(typed, kSealWidth)); }

std::string sealWithKey(std::string_view key, std::string_view code, std::string_view typed) {
  const std::string pwd = paddedPassword(typed);
  // A blank password returns 8 blanks without hashing, which marks "no password".
  if (pwd == kBlankSeal) return pwd;
  const std::string salt = saltOf(key, code);
  unsigned char out[kSealWidth];
  if (PKCS5_PBKDF2_HMAC(pwd.data(), static_cast<int>(pwd.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), kSealIterations, EVP_sha256(), sizeof out, out) != 1)
    throw std::runtime_error("sigillo della password non calcolabile");
  std::string seal(reinterpret_cast<const char*>(out), sizeof out);
  // A seal of 8 blanks would read as "no password": never store one.
  if (seal == kBlankSeal) seal[0] = '\0';
  return seal;
}

std::string sealPassword(Runtime& rt, std::string_view code, std::string_view typed) {
  return sealWithKey(passwordKey(rt), code, typed);
}

std::string legacySeal(std::string_view key, std::string_view code, std::string_view typed) {
  const std::string pwd = paddedPassword(typed);
  if (pwd == kBlankSeal) return pwd;
  const std::string data = std::string(code) + pwd;
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &len);
  // Only the first 8 of the 32 HMAC-SHA-256 bytes are kept.
  return std::string(reinterpret_cast<const char*>(out), kSealWidth);
}

bool sameBytes(std::string_view a, std::string_view b) {
  // Lengths are compared first; CRYPTO_memcmp then takes the same time whatever bytes differ.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

SealMatch matchSeal(Runtime& rt, std::string_view code, std::string_view typed, std::string_view stored) {
  // A blank stored seal means no password is set, so even a blank typed password gets kNone here.
  if (sameBytes(stored, kBlankSeal)) return SealMatch::kNone;
  const std::string key = passwordKey(rt);
  // The current seal is tried first, so kLegacy is reported only when the current form fails.
  if (sameBytes(sealWithKey(key, code, typed), stored)) return SealMatch::kCurrent;
  if (sameBytes(legacySeal(key, code, typed), stored)) return SealMatch::kLegacy;
  return SealMatch::kNone;
}

}  // namespace kob::users
