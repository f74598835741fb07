// Reading a natural person's birth data from an Italian fiscal code:
// GETDATIFROMCF(code) -> {sex, birth date, {town, province, postal code}}.
//
// Layout of the 16 characters: 1-6 surname and name letters, 7-8 year,
// 9 month letter (A B C D E H L M P R S T), 10-11 day (plus 40 for women),
// 12-15 cadastral code of the birthplace (a letter and three digits),
// 16 check letter. Codes given to homonyms carry letters in place of the
// digits of positions 7, 8, 10, 11, 13, 14 and 15 (L M N P Q R S T U V for
// 0 to 9); they are mapped back before decoding.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::masterdata {

struct BirthPlace {
  std::string town;
  std::string province;
  std::string postcode;
};

struct FiscalCodeData {
  std::string sex;  // "M" or "F"
  Date birth;       // empty when the code holds no valid date
  BirthPlace place;
};

inline constexpr const char* kBirthPlaceNotFound = "LUOGO DI NASCITA NON TROVATO";

// The code with the homonymy letters of the numeric positions turned back
// into digits; other characters as they are.
std::string fiscalCodeDigits(std::string_view code);

// Sex and birth date of a code; `thisYear` (four digits) decides the
// century: a two-digit year above this year's two digits is of the 1900s.
FiscalCodeData decodeFiscalCode(std::string_view code, int thisYear);

// The birthplace from the municipalities table (`com`, its cadastral code);
// the not-found triple when missing.
BirthPlace birthPlace(Runtime& rt, std::string_view cadastral);

// GETDATIFROMCF as the expressions see it.
Value getDatiFromCf(Runtime& rt, std::string_view code);

}  // namespace kob::masterdata
