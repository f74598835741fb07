// Equality of short texts (a code, a quadro, a document's key) compared in
// place, word by word or byte by byte, without a call: the walks over a
// year's documents compare a few of them for every document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kob::taxfiles {

// Whether `a` and `b` hold the same bytes.
inline bool sameShortText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 16) return a == b;
  if (n >= 8) {  // the first eight bytes and the last eight, which may overlap
    uint64_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    std::memcpy(&a0, a.data(), 8);
    std::memcpy(&b0, b.data(), 8);
    std::memcpy(&a1, a.data() + n - 8, 8);
    std::memcpy(&b1, b.data() + n - 8, 8);
    return a0 == b0 && a1 == b1;
  }
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Whether `s` is the literal `text`.
template <size_t N>
bool isText(std::string_view s, const char (&text)[N]) {
  if (s.size() != N - 1) return false;
  for (size_t i = 0; i + 1 < N; ++i)
    if (s[i] != text[i]) return false;
  return true;
}

}  // namespace kob::taxfiles
