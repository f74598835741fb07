// Whole numbers as digit strings in bases 2 to 36, digits
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" (upper case), most significant first;
// used for compact counters in file names and codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kob {

// `value` (its integer part) in `base`, without leading zeros ("0" for 0).
// With a length the digits are padded on the left with "0" to it, or replaced
// by that many "*" when they do not fit. A negative or non-finite value or a
// base outside 2..36 cannot be written: the result is then "" (or the "*"
// of the length).
std::string toBase(double value, int base = 36, std::optional<int> length = std::nullopt);

// The value of `digits` in `base`, read from the last character to the first;
// each character is worth its place in the digit alphabet, and a character
// outside it (lower-case letters included) is worth -1.
double fromBase(std::string_view digits, int base = 36);

}  // namespace kob
