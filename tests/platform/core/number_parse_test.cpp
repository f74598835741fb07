// Reading numbers: the quick way for plain texts must give the very double
// the C library's strtod gives, bit for bit, and the count of decimals.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/core/number.h"

namespace kob {
namespace {

// Compares bit patterns, so -0 and +0 count as different.
uint64_t bitsOf(double d) { return std::bit_cast<uint64_t>(d); }

// strtod on the whole text; texts without digits read as +0.
double byStrtod(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

struct PlainCase {
  const char* text;
  int decimals;
};

// Plain texts: optional blanks, a sign, digits with at most one point, then optional blanks.
// decimals counts the digits after the point, so "5." gives 0.
const PlainCase kPlainCases[] = {
    {"0", 0},
    {"-0", 0},
    {"-0.00", 2},
    {"   ", 0},
    {"", 0},
    {"-", 0},
    {".", 0},
    {"-.", 0},
    {"  .5", 1},
    {"-.50", 2},
    {"+7.25", 2},
    {"\t 12", 0},
    {"0.1", 1},
    {"0.3", 1},
    {"1.005", 3},
    {"   1234567.89", 2},
    {"-99999999999.99", 2},
    {"123456789012345", 0},    // 15 digits
    {"1234567890123456", 0},   // 16 digits: the slow way
    {"12345678901234567890", 0},
    {"9007199254740993", 0},   // 2^53 + 1
    {"0.000001", 6},
    {"999999999999.999", 3},
    {"99999999999999.9", 1},
    {"0.123456789012345", 15},
    {"0.1234567890123456", 16},
    {"000000000000000000001.5", 1},
    {"5.", 0},
    {"22   ", 0},
    {" -3.5 ", 1},
    {"-  ", 0},
    {"12 \t", 0},
};

// The value must match strtod bit for bit, and decimals must match the table.
TEST(ParseNumber, PlainTextsGiveTheSameDoubleAsStrtod) {
  for (const PlainCase& c : kPlainCases) {
    int decimals = -1;
    const double got = parseNumber(c.text, &decimals);
    EXPECT_EQ(bitsOf(got), bitsOf(byStrtod(c.text))) << '"' << c.text << '"';
    EXPECT_EQ(decimals, c.decimals) << '"' << c.text << '"';
  }
}

// Reading stops at the first character outside the plain form and keeps what came before it. So
// "1e5" reads 1, "1,5" reads 1, and "inf" reads 0.
TEST(ParseNumber, OtherTextsStopAtTheFirstOddCharacter) {
  struct Odd {
    const char* text;
    double value;
    int decimals;
  };
  const Odd odd[] = {
      {"***", 0.0, 0},       {"**.**", 0.0, 0},  {"1e5", 1.0, 0},   {"  -12.50abc", -12.5, 2},
      {"1.2.3", 1.2, 1},     {"12 34", 12.0, 0}, {"--5", 0.0, 0},   {"abc", 0.0, 0},
      {"1,5", 1.0, 0},       {"0x10", 0.0, 0},   {"inf", 0.0, 0},   {"- 5", 0.0, 0},    {"7 8 ", 7.0, 0},
  };
  for (const Odd& o : odd) {
    int decimals = -1;
    const double got = parseNumber(o.text, &decimals);
    EXPECT_EQ(bitsOf(got), bitsOf(o.value)) << '"' << o.text << '"';
    EXPECT_EQ(decimals, o.decimals) << '"' << o.text << '"';
  }
}

// Random texts of 1 to 17 digits after up to three blanks and an optional minus. The point goes
// before the last `decimals` digits; with decimals equal to digits the text starts with the point.
// The fixed seed makes every run identical.
TEST(ParseNumber, RandomFieldTextsGiveTheSameDoubleAsStrtod) {
  std::mt19937_64 random(20261214);
  for (int n = 0; n < 200000; ++n) {
    const int digits = 1 + static_cast<int>(random() % 17);
    const int decimals = static_cast<int>(random() % (digits + 1));
    std::string text(random() % 4, ' ');
    if (random() % 2) text += '-';
    for (int d = 0; d < digits; ++d) {
      if (d == digits - decimals) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    int gotDecimals = -1;
    ASSERT_EQ(bitsOf(parseNumber(text, &gotDecimals)), bitsOf(byStrtod(text))) << '"' << text << '"';
    ASSERT_EQ(gotDecimals, decimals) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace kob
