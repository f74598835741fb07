// Amounts in Italian words as written on cheques and receipts: 1200.50 is
// "milleduecento/50". Words are joined without spaces.
#pragma once

#include <string>
#include <string_view>

namespace kob::util {

// The words of a group of three digit characters (hundreds, tens, units; a
// blank or a missing character counts as 0): "118" -> "centodiciotto",
// "021" -> "ventuno"; "" for "000".
std::string threeDigitWords(std::string_view group);

// The words of the integer part of `value` from 0 ("zero") to 999,999,999,999.
// Negative amounts, a trillion or more and non-finite values are outside the
// range and give "".
std::string numberWords(double value);

// The amount rounded to the cent: the words of the euros, "/", the two digits
// of the cents ("milleduecentotrentaquattro/50"); "" outside the range of
// numberWords.
std::string euroWords(double amount);

}  // namespace kob::util
