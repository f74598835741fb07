// The texts of a FatturaPA file: free texts made of Basic Latin and Latin-1
// only (the characters of the program's code page that lie outside them are
// spelled in ASCII: the euro sign as "EUR", curly quotes and dashes as their
// plain forms), cut by characters, never by bytes; amounts, rates and
// decimal values written through the platform's rounding rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/cents.h"

namespace kob::fatturapa {

// The end of every message about a datum the schema would refuse.
inline constexpr const char* kNotValid = "\nIl file prodotto non superer\xE0 la validazione";

class FpaText {
 public:
  // A program text (Windows-1252) as Latin-1 bytes, one byte per character:
  // transliterated, control characters turned into blanks, trimmed.
  static std::string latin1(std::string_view cp1252);
  // Latin-1 bytes as UTF-8.
  static std::string utf8(std::string_view latin1);
  // latin1() cut to `maxChars` characters (and trimmed again), as UTF-8.
  static std::string cut(std::string_view cp1252, size_t maxChars);

  // Cents as "-1234.56".
  static std::string amount(int64_t cents);
  // Hundredths of a percent as "22.00".
  static std::string rate(int64_t hundredths);
  // The value rounded to 8 decimals, trailing zeros dropped but never fewer
  // than two decimals (12.5 -> "12.50", 0.123456789 -> "0.12345679").
  static std::string decimal(double value);
  // Hundredths of a rate text such as "22" or " 4.5".
  static int64_t rateOf(double value) { return Cents::of(value).count(); }
};

}  // namespace kob::fatturapa
