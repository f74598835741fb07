// Whole cents of an amount by the one rounding rule (number.h). An amount
// already at the cent, as numeric fields with two decimals and sums of
// cents are, is taken as it stands: rounding it would give the same cent,
// only slower. Anything else goes through roundHalfAway.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/number.h"

namespace kob {

inline int64_t toCents(double amount) {
  const double scaled = amount * 100.0;
  if (std::fabs(scaled) < 1e15) {
    const double whole = std::nearbyint(scaled);
    // Within a millionth of a cent: half a cent away from any tie.
    if (std::fabs(scaled - whole) < 1e-6) return static_cast<int64_t>(whole);
  }
  return std::llround(roundHalfAway(amount, 2) * 100.0);
}

}  // namespace kob
