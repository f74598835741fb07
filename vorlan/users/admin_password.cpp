// The administrator's password from the installation's settings.
#include "vorlan/users/admin_password.h"
#include "vorlan/users/backup_password.h"

#include "platform/core/text.h"
#include "platform/lang/runtime.h"
#include "vorlan/users/password_seal.h"

namespace kob::users {
namespace {

constexpr const char* kAdministrator = "999";
constexpr const char* kHex = "0123456789abcdef";

std::string settingText(Runtime& rt) {
  auto it = rt.settings().others.find(kAdminPasswordSetting);
  return it != rt.settings().others.end() && it->second.isText() ? trimmed(it->second.textCopy()) : std::string();
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The 8 bytes of a 16-digit hexadecimal text; empty when it is not one.
std::string sealOfHex(std::string_view text) {
  if (text.size() != 2 * kSealWidth) return {};
  std::string out;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return {};
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

}  // namespace

std::string adminSeal(Runtime& rt) {
  const std::string value = settingText(rt);
  if (std::string seal = sealOfHex(value); !seal.empty()) return seal;
  return sealPassword(rt, kAdministrator, value.empty() ? kDefaultAdminPassword : value);
}

std::string adminSettingValue(std::string_view key, std::string_view password) {
  std::string out;
  for (unsigned char c : sealWithKey(key, kAdministrator, password)) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

bool adminPasswordInClear(Runtime& rt) {
  const std::string value = settingText(rt);
  return !value.empty() && sealOfHex(value).empty();
}

// Whether the administrator's password is still the shipped one. A password
// in clear, or none, is compared as it would be sealed (upper case, padded),
// without sealing it: the seal is slow by design and this runs at every
// login of the administrator. A stored seal is compared with the shipped
// password's seal.
bool adminPasswordShipped(Runtime& rt) {
  const std::string value = settingText(rt);
  if (std::string seal = sealOfHex(value); !seal.empty())
    return sameBytes(seal, sealPassword(rt, kAdministrator, kDefaultAdminPassword));
  return paddedPassword(value.empty() ? kDefaultAdminPassword : value) == paddedPassword(kDefaultAdminPassword);
}

std::string shippedDefaultsWarning(Runtime& rt) {
  std::string out;
  if (adminPasswordShipped(rt))
    out += "La password dell'amministratore \xE8 ancora quella di installazione.\n";
  if (passwordKey(rt) == kDefaultPasswordKey) out += "La chiave delle password (PWDKEY) \xE8 ancora quella di installazione.\n";
  if (adminPasswordInClear(rt)) out += "La password dell'amministratore \xE8 scritta in chiaro nel file delle impostazioni.\n";
  if (std::string backup = defaultBackupPasswordNotice(rt); !backup.empty()) out += backup + "\n";
  if (out.empty()) return out;
  return out + "Modificarle nel file kob.cfg (la password con: kob --password-admin).";
}

}  // namespace kob::users
