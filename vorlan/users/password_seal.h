// One-way sealing of user passwords: the first 8 bytes of HMAC-SHA-256,
// keyed by the installation's password key (setting PWDKEY), over the user
// code followed by the password in upper case padded with blanks to 8.
// A blank password seals to 8 blanks ("no password").
#pragma once

#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::users {

inline constexpr const char* kDefaultPasswordKey = "KOB-INSTALL-KEY";

// The key in use: the PWDKEY setting when it is a non-empty text, else the default.
std::string passwordKey(Runtime& rt);
// The password as stored: upper case, first 8 characters, padded with blanks.
std::string paddedPassword(std::string_view typed);
// The 8 stored bytes for `code` and the typed password.
std::string sealPassword(Runtime& rt, std::string_view code, std::string_view typed);

}  // namespace kob::users
