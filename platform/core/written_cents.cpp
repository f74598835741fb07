// The cents of an amount's text as the table writes it.
#include "platform/core/written_cents.h"

#include <cstddef>

namespace kob {

std::optional<int64_t> writtenCents(std::string_view t) {
  const size_t n = t.size();
  if (n < 3 || t[n - 3] != '.') return std::nullopt;
  const unsigned tens = static_cast<unsigned char>(t[n - 2]) - '0', units = static_cast<unsigned char>(t[n - 1]) - '0';
  if (tens > 9 || units > 9) return std::nullopt;
  int64_t whole = 0, scale = 1;
  size_t i = n - 3;
  for (int digits = 0; i > 0 && t[i - 1] >= '0' && t[i - 1] <= '9'; --i) {
    if (++digits > 13) return std::nullopt;  // fifteen digits in all at most
    whole += (t[i - 1] - '0') * scale;
    scale *= 10;
  }
  const bool negative = i > 0 && t[i - 1] == '-';
  if (negative) --i;
  for (; i > 0; --i)
    if (t[i - 1] != ' ') return std::nullopt;
  const int64_t cents = whole * 100 + tens * 10 + units;
  return negative ? -cents : cents;
}

}  // namespace kob
