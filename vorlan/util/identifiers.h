// Checks of Italian identifiers: the fiscal code of a natural person (16
// characters, homonym codes with letters in place of digits included), the
// VAT number (partita IVA, 11 digits) and the IBAN in the Italian layout.
// Each check is pure: it answers true or false and shows nothing.
#pragma once

#include <string>
#include <string_view>

namespace kob::util {

// The check letter of the first 15 characters of a fiscal code, or '\0' when
// one of them is missing or is not a digit, an upper-case letter A-Z or "*"
// ("*" is worth 0 in both tables).
char fiscalCodeCheckChar(std::string_view code);

// True when the 16th character of `code` is the check letter of the first 15.
bool isValidFiscalCode(std::string_view code);

// True when `number` is exactly 11 digits whose last is the right check digit.
bool isValidVatNumber(std::string_view number);

// True when `code` is the fiscal code of a natural person (16 characters,
// right check letter) or of a company or body (11 digits, right check digit).
bool isValidTaxCode(std::string_view code);

// The ISO 7064 MOD 97-10 remainder of an IBAN: the first four characters moved
// to the end, letters as 10..35. -1 when a character is not a digit or an
// upper-case letter.
int ibanRemainder(std::string_view iban);

// True when `iban` without surrounding blanks is 27 characters in the Italian
// layout (country letters, 2 check digits, check letter, 5-digit bank code,
// 5-digit branch code, 12 letters or digits), any case, and its MOD 97-10
// remainder is 1.
bool isValidItalianIban(std::string_view iban);

}  // namespace kob::util
