// A piece of a text: `n` characters from position `from` (0-based), empty
// beyond its end.
#pragma once

#include <string>
#include <string_view>

namespace kob::bank {

inline std::string textPart(std::string_view s, size_t from, size_t n) {
  return from >= s.size() ? std::string() : std::string(s.substr(from, n));
}

}  // namespace kob::bank
