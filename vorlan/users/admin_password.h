// The built-in administrator's password. The installation's settings file
// keeps only its seal (setting ADMINPWD: 16 hexadecimal digits, the 8 bytes
// of the password seal of user "999" under the installation's password key);
// an empty setting stands for the shipped password kDefaultAdminPassword,
// and a value in any other form is read as a password in clear (an older
// settings file), still accepted but reported. The administrator's record
// always carries this seal: the password is changed in the settings file
// (the program's option --password-admin writes it), never in the card.
#pragma once

#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::users {

inline constexpr const char* kDefaultAdminPassword = "KOBADMIN";
inline constexpr const char* kAdminPasswordSetting = "ADMINPWD";

// The seal the administrator's record must hold.
std::string adminSeal(Runtime& rt);
// The setting's text for `password` sealed under `key` (16 hexadecimal digits).
std::string adminSettingValue(std::string_view key, std::string_view password);
// Whether the setting holds a password in clear.
bool adminPasswordInClear(Runtime& rt);
// What still has its shipped value, as a warning for the administrators;
// empty when the password and the password key were both changed.
std::string shippedDefaultsWarning(Runtime& rt);

}  // namespace kob::users
