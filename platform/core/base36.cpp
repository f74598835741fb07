// Whole numbers as digit strings in bases 2 to 36.
#include "platform/core/base36.h"

#include <algorithm>
#include <cmath>

namespace kob {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Without a length the digits stand as they are. With one (negative read as 0) they are padded on
// the left with '0', or become all '*' when empty or too long: "Z" at length 3 gives "00Z", and
// "1000" at 3 gives "***".
std::string fitLength(std::string digits, std::optional<int> length) {
  if (!length) return digits;
  size_t n = static_cast<size_t>(std::max(0, *length));
  if (digits.empty() || digits.size() > n) return std::string(n, '*');
  return std::string(n - digits.size(), '0') + digits;
}

}  // namespace

// Digits come out least significant first, by fmod and exact division of the floored value, and
// are then reversed. For 71 in base 36: 71 mod 36 = 35 gives 'Z', (71-35)/36 = 1 gives '1', so the
// result is "1Z".
std::string toBase(double value, int base, std::optional<int> length) {
  if (base < 2 || base > 36 || !std::isfinite(value) || value < 0) return fitLength({}, length);
  double n = std::floor(value);
  std::string digits;
  do {
    double d = std::fmod(n, base);
    digits.push_back(kDigits[static_cast<size_t>(d)]);
    n = (n - d) / base;
  } while (n >= 1);
  std::reverse(digits.begin(), digits.end());
  return fitLength(std::move(digits), length);
}

// The weight grows by `base` from the last character leftward: "1Z" in base 36 is 35 + 1*36 = 71.
// An empty string gives 0.
double fromBase(std::string_view digits, int base) {
  double total = 0;
  double weight = 1;
  for (size_t i = digits.size(); i-- > 0;) {
    size_t pos = kDigits.find(digits[i]);
    double v = pos == std::string_view::npos ? -1.0 : static_cast<double>(pos);
    total += v * weight;
    weight *= base;
  }
  return total;
}

}  // namespace kob
