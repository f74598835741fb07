// Numbers: the one rounding rule for money and the fixed-width decimal text of
// Str() and numeric fields.
//
// Rounding is half away from zero on the value's shortest decimal form: the
// double is first written with the fewest digits that read back to the same
// double (so 1.005 is "1.005", 5.75*0.22 is "1.265"), and that decimal text is
// rounded. Str, Transform and numeric fields all round through here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kob {

// Rounds to `decimals` places (negative: to tens, hundreds, ...).
double roundHalfAway(double value, int decimals);

// The number right-aligned in `width` characters with `decimals` places, as
// Str(n, width, decimals) writes it; a value that does not fit gives `width`
// asterisks. Negative zero prints as zero.
std::string formatFixed(double value, int width, int decimals);

// Like formatFixed but returns nothing when the value does not fit, for callers
// that must report the overflow (numeric fields).
std::optional<std::string> formatFixedChecked(double value, int width, int decimals);

// The shortest decimal text that reads back to the same double ("0.1", "1e+21").
std::string shortestDecimal(double value);

// Reads a number the way Val() does: leading blanks, an optional sign, digits
// with at most one ".", anything after ends the number; no number gives 0.
// `decimalsOut`, if given, receives the count of digits after the point.
double parseNumber(std::string_view text, int* decimalsOut = nullptr);

}  // namespace kob
