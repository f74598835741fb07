// Reading numeric arguments of calls by name safely: a number out of range
// (NaN, infinities, 1e300) is clamped, never converted with undefined
// behaviour, and lengths that make texts are kept to a sane size.
#pragma once

#include <cmath>
#include <limits>
#include <optional>

#include "platform/lang/runtime.h"

namespace kob::util {

// The longest padding or field width the utilities build from an argument.
constexpr int kMaxBuiltLength = 65535;

// The integer part of numeric argument `i`, clamped to +/- 2^53; nothing when
// the argument is not a number. NaN counts as 0.
inline std::optional<long long> wholeArg(const Args& a, int i) {
  if (!a[i].isNumber()) return std::nullopt;
  double v = a[i].asNumber();
  if (std::isnan(v)) return 0;
  constexpr double kLimit = 9007199254740992.0;
  return static_cast<long long>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, v))));
}

// The same, clamped to [lo, hi]; `fallback` when the argument is not a number.
inline int intArg(const Args& a, int i, int fallback = 0, int lo = std::numeric_limits<int>::min(),
                  int hi = std::numeric_limits<int>::max()) {
  auto v = wholeArg(a, i);
  if (!v) return fallback;
  if (*v < lo) return lo;
  if (*v > hi) return hi;
  return static_cast<int>(*v);
}

// A length or width argument: 0 .. kMaxBuiltLength, nothing when not a number.
inline std::optional<int> lengthArg(const Args& a, int i) {
  if (!a[i].isNumber()) return std::nullopt;
  return intArg(a, i, 0, 0, kMaxBuiltLength);
}

}  // namespace kob::util
