// Fiscal code, VAT number and IBAN checks: tables of cases and a random run
// of generated Italian IBANs.
#include "vorlan/util/identifiers.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace kob::util {
namespace {

struct Case {
  const char* text;
  bool valid;
};

TEST(UtilFiscalCode, TableOfCases) {
  const Case cases[] = {
      {"RSSMRA85T10A562S", true},
      {"BNCGVN80A01H501J", true},
      {"VRDLGU70M41F205M", true},
      {"MRTMTT91D08F205J", true},
      {"RSSMRA85T10A562T", false},  // wrong check letter
      {"RSSMRA85T10A562A", false},
      {"rssmra85t10a562s", false},  // lower case is not allowed
      {"RSSMRA85T10A562s", false},
      {"RSSMRA85T10A562", false},   // check letter missing
      {"RSSMRA85T10A56", false},
      {"", false},
      {"RSSMRA85T10A5-2S", false},  // a character outside the tables
      {"RSSMRA85T10A 62S", false},
      // homonyms: digits replaced by letters, check letter computed on them
      {"RSSMRA85T10A56NH", true},
      {"RSSMRA85T10A5SNT", true},
      {"RSSMRAURTMLARSNL", true},
      {"RSSMRA85T10A56NS", false},  // the letter of the plain code no longer fits
      // temporary codes of 11 digits are not 16-character fiscal codes
      {"12345678903", false},
      {"00000000000", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidFiscalCode(c.text), c.valid) << c.text;
}

TEST(UtilFiscalCode, StarCountsZeroInBothTables) {
  // "*" has value 0; "0" has value 1 at odd places and 0 at even ones.
  std::string stars(15, '*');
  EXPECT_EQ(fiscalCodeCheckChar(stars), 'A');
  EXPECT_TRUE(isValidFiscalCode(stars + "A"));
  std::string zeros(15, '0');  // 8 odd places worth 1 each
  EXPECT_EQ(fiscalCodeCheckChar(zeros), 'I');
  std::string mixed = "0*0*0*0*0*0*0*0";
  EXPECT_EQ(fiscalCodeCheckChar(mixed), 'I');
}

TEST(UtilFiscalCode, EveryAllowedCharacterInEveryPlace) {
  // Changing one character to another allowed one changes the check letter
  // unless both have the same value in that place's table.
  const std::string base = "RSSMRA85T10A562";
  for (size_t pos = 0; pos < 15; ++pos) {
    for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ*")) {
      std::string code = base;
      code[pos] = c;
      char check = fiscalCodeCheckChar(code);
      ASSERT_GE(check, 'A');
      ASSERT_LE(check, 'Z');
      EXPECT_TRUE(isValidFiscalCode(code + check));
      EXPECT_FALSE(isValidFiscalCode(code + static_cast<char>(check == 'Z' ? 'A' : check + 1)));
    }
  }
}

TEST(UtilVatNumber, TableOfCases) {
  const Case cases[] = {
      {"01234567897", true},
      {"01111111116", true},
      {"12345678903", true},  // also the form of a temporary fiscal code
      {"07741250984", true},
      {"00000000000", true},  // sum 0, check digit 0
      {"01234567890", false},
      {"12345678904", false},
      {"1234567890", false},     // 10 digits
      {"123456789031", false},   // 12 digits
      {"1234567890 ", false},    // check digit taken from the last character
      {" 1234567890", false},
      {"12345678903 ", false},
      {"1234567890A", false},
      {"IT12345678903", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidVatNumber(c.text), c.valid) << c.text;
}

TEST(UtilIban, TableOfCases) {
  const Case cases[] = {
      {"IT60X0542811101000000123456", true},
      {"IT71Y4344194614023672459169", true},  // the remainder passes through 01 on the way
      {"IT40S0542811101000000123456", true},
      {"it60x0542811101000000123456", true},  // upper-cased first
      {"  IT60X0542811101000000123456  ", true},
      {"SM86U0322509800000000270100", true},  // same layout as the Italian one
      {"IT61X0542811101000000123456", false},  // wrong check digits
      {"IT60X0542811101000000123457", false},
      {"IT60Y0542811101000000123456", false},
      {"IT60X054281110100000012345", false},    // 26 characters
      {"IT60X05428111010000001234560", false},  // 28 characters
      {"IT60X05A2811101000000123456", false},   // letter in the bank code
      {"IT60X0542811A01000000123456", false},   // letter in the branch code
      {"IT6AX0542811101000000123456", false},   // letter in the check digits
      {"1T60X0542811101000000123456", false},   // digit in the country code
      {"IT6009542811101000000123456", false},   // digit for the check letter
      {"IT60X0542811101000000-23456", false},
      {"IT60 X054 2811 1010 0000 0123 456", false},  // blanks inside
      {"", false},
      // valid IBANs of other countries do not have the Italian layout
      {"DE89370400440532013000", false},
      {"GB82WEST12345698765432", false},
      {"FR1420041010050500013M02606", false},
      {"ES9121000418450200051332", false},
      {"NL91ABNA0417164300", false},
      {"BE68539007547034", false},
      {"CH9300762011623852957", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidItalianIban(c.text), c.valid) << c.text;
}

TEST(UtilIban, RemainderOfValidIbansOfSeveralCountriesIsOne) {
  for (const char* iban : {"DE89370400440532013000", "GB82WEST12345698765432",
                           "FR1420041010050500013M02606", "ES9121000418450200051332",
                           "NL91ABNA0417164300", "BE68539007547034", "CH9300762011623852957",
                           "IT60X0542811101000000123456", "SM86U0322509800000000270100"})
    EXPECT_EQ(ibanRemainder(iban), 1) << iban;
  EXPECT_NE(ibanRemainder("DE88370400440532013000"), 1);
  EXPECT_EQ(ibanRemainder("de89370400440532013000"), -1);
  EXPECT_EQ(ibanRemainder("IT6"), -1);
}

// Check digits computed the long way: the rearranged number written as
// decimal digits, then reduced nine digits at a time in 64-bit arithmetic.
std::array<char, 2> checkDigits(std::string_view bban, std::string_view country) {
  std::array<uint8_t, 80> digits;
  size_t n = 0;
  auto put = [&](char c) {
    if (c >= '0' && c <= '9') {
      digits[n++] = static_cast<uint8_t>(c - '0');
    } else {
      int v = c - 'A' + 10;
      digits[n++] = static_cast<uint8_t>(v / 10);
      digits[n++] = static_cast<uint8_t>(v % 10);
    }
  };
  for (char c : bban) put(c);
  for (char c : country) put(c);
  put('0');
  put('0');
  uint64_t rem = 0;
  for (size_t i = 0; i < n; i += 9) {
    uint64_t part = 0, scale = 1;
    for (size_t k = i; k < n && k < i + 9; ++k, scale *= 10) part = part * 10 + digits[k];
    rem = (rem * scale + part) % 97;
  }
  uint64_t check = 98 - rem;
  return {static_cast<char>('0' + check / 10), static_cast<char>('0' + check % 10)};
}

TEST(UtilIban, CheckDigitsOfTheTestMatchKnownIbans) {
  auto c = checkDigits("X0542811101000000123456", "IT");
  EXPECT_EQ(std::string(c.data(), 2), "60");
  c = checkDigits("Y4344194614023672459169", "IT");
  EXPECT_EQ(std::string(c.data(), 2), "71");
}

TEST(UtilIban, GeneratedItalianIbansPassAndOneChangedDigitFails) {
  std::minstd_rand rng(20261214);
  const char* const alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  auto digit = [&] { return alnum[rng() % 10]; };
  auto letter = [&] { return alnum[10 + rng() % 26]; };
  auto any = [&] { return alnum[rng() % 36]; };
  int failures = 0;
  for (int n = 0; n < 100000; ++n) {
    char iban[28] = "IT";
    iban[4] = letter();
    for (int i = 5; i < 15; ++i) iban[i] = digit();
    for (int i = 15; i < 27; ++i) iban[i] = n % 2 ? any() : digit();
    auto check = checkDigits(std::string_view(iban + 4, 23), "IT");
    iban[2] = check[0];
    iban[3] = check[1];
    if (!isValidItalianIban(std::string_view(iban, 27))) ++failures;
    // change one digit (check digits included) to another digit
    size_t pos;
    do pos = rng() % 27;
    while (iban[pos] < '0' || iban[pos] > '9');
    iban[pos] = static_cast<char>('0' + (iban[pos] - '0' + 1 + rng() % 9) % 10);
    if (isValidItalianIban(std::string_view(iban, 27))) ++failures;
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace kob::util

namespace kob::util {
namespace {

// A company's fiscal code is its 11 digits with the VAT number's check; a
// person's the 16 characters with the check letter.
TEST(IsValidTaxCode, ElevenDigitsOrSixteenCharacters) {
  EXPECT_TRUE(isValidTaxCode("01234567897"));
  EXPECT_FALSE(isValidTaxCode("01234567890"));
  EXPECT_FALSE(isValidTaxCode("ABCDEFGHIJK"));
  EXPECT_TRUE(isValidTaxCode("RSSMRA70A01H501S"));
  EXPECT_FALSE(isValidTaxCode("RSSMRA70A01H501U"));
  EXPECT_FALSE(isValidTaxCode(""));
}

}  // namespace
}  // namespace kob::util
