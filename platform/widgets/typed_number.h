// readTypedNumber: a number as a person types it into a number field. Italian
// users write the thousands with "." and the decimals after ","
// ("1.234,56"); others write "1234,56" or "1234.56". Every one of them is
// 1234.56; what cannot be read so is refused, never read in part.
//
// Rules (blanks at either end ignored; an optional leading "-" or "+"):
// - a "," is the decimal mark; there is at most one, and every "." before it
//   marks thousands;
// - without ",", several "." mark thousands ("1.234.567"); a single "."
//   marks thousands when exactly three digits follow it and the field has
//   fewer than three decimals ("1.234" is 1234 in an amount, 1.234 in a
//   quantity of three decimals), otherwise it is the decimal mark;
// - thousands groups are one to three digits first (not starting with 0),
//   then exactly three digits each;
// - no more decimals than the field has, nothing but digits, marks and the
//   sign. `partial` reads a text still being typed: its last group of
//   thousands may be short.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kob::widgets {

struct TypedNumber {
  bool negative = false;
  std::string integer;   // digits, without leading zeros, "" for zero
  std::string fraction;  // the decimals typed
  bool decimalMark = false;
  // The number as plain text ("-1234.56").
  std::string plain() const;
};

std::optional<TypedNumber> readTypedNumber(std::string_view text, int decimals, bool partial = false);

// Whether the text holds a decimal or thousands mark.
bool hasNumberMark(std::string_view text);

}  // namespace kob::widgets
