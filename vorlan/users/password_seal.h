// One-way sealing of user passwords. A seal keeps the stored width of 8
// bytes: the first 8 bytes of PBKDF2-HMAC-SHA-256 over the password in upper
// case padded with blanks to 8, salted by the user code and the
// installation's password key (setting PWDKEY), with kSealIterations rounds,
// so that a copy of the code table cannot be searched quickly.
// A blank password seals to 8 blanks ("no password").
//
// Seals of the earlier form (the first 8 bytes of HMAC-SHA-256 keyed by the
// password key over code + padded password) are still recognised, so that
// the caller can accept them once and store the current seal instead.
// Every comparison of seals takes the same time whatever the bytes.
#pragma once

#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::users {

inline constexpr const char* kDefaultPasswordKey = "KOB-INSTALL-KEY";
inline constexpr int kSealIterations = 100000;
inline constexpr size_t kSealWidth = 8;

// The key in use: the PWDKEY setting when it is a non-empty text, else the default.
std::string passwordKey(Runtime& rt);
// The password as stored: upper case, first 8 characters, padded with blanks.
std::string paddedPassword(std::string_view typed);
// The 8 stored bytes for `code` and the typed password, under `key`.
std::string sealWithKey(std::string_view key, std::string_view code, std::string_view typed);
// The same under the installation's key.
std::string sealPassword(Runtime& rt, std::string_view code, std::string_view typed);
// The seal of the earlier form (recognised, never written).
std::string legacySeal(std::string_view key, std::string_view code, std::string_view typed);

// Equality of two byte strings in a time that does not depend on where they differ.
bool sameBytes(std::string_view a, std::string_view b);

enum class SealMatch { kNone, kCurrent, kLegacy };
// Whether `typed` is the password behind `stored` (a blank `stored` matches nothing).
SealMatch matchSeal(Runtime& rt, std::string_view code, std::string_view typed, std::string_view stored);

}  // namespace kob::users
