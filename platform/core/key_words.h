// keyWord: eight bytes of a key as a number that compares as the bytes do,
// so that keys sort through a few integer comparisons before any text one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kob {

// The bytes of `key` from `from` to `from + 8`, big-endian, a zero byte for
// each one past the key's end (a shorter key sorts first).
inline uint64_t keyWord(std::string_view key, size_t from) {
  uint64_t word = 0;
  for (size_t b = from; b < from + 8; ++b) word = word << 8 | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
  return word;
}

}  // namespace kob
