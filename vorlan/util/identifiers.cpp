// Checks of Italian identifiers: fiscal code, VAT number, IBAN.
#include "vorlan/util/identifiers.h"

#include <array>

namespace kob::util {

namespace {

// Values of digits and letters in odd positions (1st, 3rd, ...); even positions use the plain
// digit value or letter index.
constexpr std::array<int, 10> kOddDigits = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
constexpr std::array<int, 26> kOddLetters = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                                             20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The value of one character of a fiscal code; -1 when it is not allowed.
// `odd` is true for the 1st, 3rd, ... 15th character.
int fiscalValue(char c, bool odd) {
  if (c == '*') return 0;
  // In even positions a character is worth its digit value or letter index, so 'B' is worth 1.
  if (isDigit(c)) return odd ? kOddDigits[static_cast<size_t>(c - '0')] : c - '0';
  if (isUpper(c)) return odd ? kOddLetters[static_cast<size_t>(c - 'A')] : c - 'A';
  return -1;
}

std::string_view trimBlanks(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

char toUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The Italian layout after the first four characters are moved to the end:
// 'A' a letter, '9' a digit, ' ' either.
constexpr std::string_view kItalianMask = "A9999999999            AA99";

bool fitsMask(char c, char mask) {
  if (mask == 'A') return isUpper(c);
  if (mask == '9') return isDigit(c);
  return isUpper(c) || isDigit(c);
}

}  // namespace

char fiscalCodeCheckChar(std::string_view code) {
  if (code.size() < 15) return '\0';
  int sum = 0;
  for (size_t i = 0; i < 15; ++i) {
    int v = fiscalValue(code[i], i % 2 == 0);
    if (v < 0) return '\0';
    sum += v;
  }
  // The sum mod 26 picks the letter: a sum of 53 gives 53 % 26 = 1, so 'B'.
  return static_cast<char>('A' + sum % 26);
}

bool isValidFiscalCode(std::string_view code) {
  char check = fiscalCodeCheckChar(code);
  // Characters after the 16th are not examined.
  return check != '\0' && code.size() >= 16 && code[15] == check;
}

bool isValidVatNumber(std::string_view number) {
  if (number.size() != 11) return false;
  int sum = 0;
  for (size_t i = 0; i < 11; ++i) {
    if (!isDigit(number[i])) return false;
    // The check digit is tested for being a digit but is not added to the sum.
    if (i == 10) break;
    int d = number[i] - '0';
    // The first, third, ... digits add as they are; the others add twice their value, minus 9 from
    // 10 up. For "12345678903" the sum is 47, so the expected digit is 3.
    if (i % 2 == 0) sum += d;
    else sum += d < 5 ? 2 * d : 2 * d - 9;
  }
  int expected = sum % 10 == 0 ? 0 : 10 - sum % 10;
  return number[10] - '0' == expected;
}

bool isValidTaxCode(std::string_view code) {
  // Any length other than 16 goes to the VAT check, which accepts only 11.
  return code.size() == 16 ? isValidFiscalCode(code) : isValidVatNumber(code);
}

int ibanRemainder(std::string_view iban) {
  if (iban.size() < 4) return -1;
  int rem = 0;
  for (size_t k = 0; k < iban.size(); ++k) {
    // Reading at (k + 4) % size moves the first four characters to the end without copying them.
    char c = iban[(k + 4) % iban.size()];
    if (isDigit(c)) {
      rem = (rem * 10 + (c - '0')) % 97;
    } else if (isUpper(c)) {
      // A letter adds two decimal digits ('I' is 18); taking % 97 at each step keeps rem below 97.
      rem = (rem * 100 + (c - 'A' + 10)) % 97;
    } else {
      return -1;
    }
  }
  return rem;
}

bool isValidItalianIban(std::string_view iban) {
  std::string_view trimmed = trimBlanks(iban);
  if (trimmed.size() != kItalianMask.size()) return false;
  std::array<char, kItalianMask.size()> upper;
  // Upper-casing here lets lower-case input pass both the layout check and the remainder check.
  for (size_t i = 0; i < upper.size(); ++i) upper[i] = toUpperAscii(trimmed[i]);
  for (size_t k = 0; k < upper.size(); ++k)
    if (!fitsMask(upper[(k + 4) % upper.size()], kItalianMask[k])) return false;
  return ibanRemainder(std::string_view(upper.data(), upper.size())) == 1;
}

}  // namespace kob::util
