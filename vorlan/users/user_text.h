// Text helpers of the user records: codes and names are blank-padded.
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::users {

// The text without leading and trailing blanks.
inline std::string trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// Upper case (ASCII letters; user codes and names are plain ASCII).
inline std::string upper(std::string_view s) { return upperName(s); }

}  // namespace kob::users
