// Trimming, padding and ASCII case changes: blanks are spaces only, padding
// cuts or not as each helper says, accented letters keep their case.
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kob {
namespace {

// Only spaces count as blanks: tabs, newlines and NUL bytes are kept.
TEST(Text, Trimming) {
  struct Case {
    std::string in, both, right;
  };
  const std::vector<Case> cases = {
      {"", "", ""},
      {"   ", "", ""},
      {"abc", "abc", "abc"},
      {"  a b  ", "a b", "  a b"},
      {"\tx \n", "\tx \n", "\tx \n"},
      {std::string("a\0 ", 3), std::string("a\0", 2), std::string("a\0", 2)},
      // Long runs of blanks, on either side of a word boundary of eight.
      {std::string(17, ' '), "", ""},
      {"x" + std::string(16, ' '), "x", "x"},
      {"  tag" + std::string(240, ' '), "tag", "  tag"},
      {"ab" + std::string(6, ' ') + "c" + std::string(9, ' '), "ab      c", "ab      c"},
      {std::string(9, ' ') + "y" + std::string(7, ' '), "y", std::string(9, ' ') + "y"},
      {"z\t" + std::string(8, ' '), "z\t", "z\t"},
  };
  // trimmed and trimmedView must agree on every case, while trimRight keeps the leading blanks.
  for (const Case& c : cases) {
    EXPECT_EQ(trimmed(c.in), c.both) << '"' << c.in << '"';
    EXPECT_EQ(trimmedView(c.in), c.both) << '"' << c.in << '"';
    EXPECT_EQ(trimRight(c.in), c.right) << '"' << c.in << '"';
  }
}

// padRight gives exactly `width` characters and cuts longer input. padAtLeast only pads and never
// cuts, so "abcdef" at 4 stays whole and " a" at 1 stays " a".
TEST(Text, Padding) {
  struct Case {
    std::string in;
    size_t width;
    std::string exact, atLeast;
  };
  const std::vector<Case> cases = {
      {"", 0, "", ""},          {"", 3, "   ", "   "},         {"ab", 4, "ab  ", "ab  "},
      {"abcd", 4, "abcd", "abcd"}, {"abcdef", 4, "abcd", "abcdef"}, {" a", 1, " ", " a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(padRight(c.in, c.width), c.exact) << c.in << '/' << c.width;
    EXPECT_EQ(padAtLeast(c.in, c.width), c.atLeast) << c.in << '/' << c.width;
  }
}

TEST(Text, ZeroPadding) {
  struct Case {
    long long n;
    size_t width;
    const char* out;
  };
  // The width is a minimum: 1234567 keeps all seven digits at width 6, and width 0 gives the bare
  // digits.
  const Case cases[] = {{12, 6, "000012"}, {0, 3, "000"}, {-5, 2, "00"}, {1234567, 6, "1234567"}, {7, 0, "7"}};
  for (const Case& c : cases) EXPECT_EQ(zeroPadded(c.n, c.width), c.out) << c.n << '/' << c.width;
}

TEST(Text, AsciiCaseLeavesOtherBytesAlone) {
  // "perché È" in Windows-1252: the accented letters keep their case.
  const std::string mixed = "Perch\xE9 \xC8 z@[`{09";
  EXPECT_EQ(upperAscii(mixed), "PERCH\xE9 \xC8 Z@[`{09");
  EXPECT_EQ(lowerAscii(mixed), "perch\xE9 \xC8 z@[`{09");
  EXPECT_EQ(upperAscii(""), "");
  std::string all;
  // Every one of the 256 byte values is checked: only a-z and A-Z move, by 32, and all other bytes
  // pass through.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string up = upperAscii(all), low = lowerAscii(all);
  for (int b = 0; b < 256; ++b) {
    const bool lowerLetter = b >= 'a' && b <= 'z', upperLetter = b >= 'A' && b <= 'Z';
    EXPECT_EQ(static_cast<unsigned char>(up[static_cast<size_t>(b)]), lowerLetter ? b - 32 : b) << b;
    EXPECT_EQ(static_cast<unsigned char>(low[static_cast<size_t>(b)]), upperLetter ? b + 32 : b) << b;
  }
}

TEST(Text, CaselessNamesMatchAsTheirUpperCaseForms) {
  struct Pair {
    const char* a;
    const char* b;
  };
  const Pair pairs[] = {{"IVA", "iva"}, {"Iva_1", "IVA_1"}, {"", ""}, {"IVA", "IVA "}, {"IVA", "IVB"},
                        {"perch\xE9", "PERCH\xE9"}, {"perch\xE9", "PERCH\xC9"}, {"@[", "`{"}, {"A1", "a1"}};
  const AsciiCaselessHash hash;
  for (const Pair& p : pairs) {
    // The expected answer comes from comparing the upperAscii forms. So a trailing blank, accented
    // bytes of different case, and the pairs '@'/'`' and '['/'{' all stay different.
    const bool same = upperAscii(p.a) == upperAscii(p.b);
    EXPECT_EQ(equalsIgnoringAsciiCase(p.a, p.b), same) << p.a << " " << p.b;
    // The arguments are swapped here to check that the equality is symmetric.
    EXPECT_EQ(AsciiCaselessEqual()(p.b, p.a), same) << p.a << " " << p.b;
    if (same) {
      // Names that compare equal must hash equal, so that the hash and the equality can be used
      // together as the keys of an unordered container.
      EXPECT_EQ(hash(p.a), hash(p.b)) << p.a;
    }
  }
  EXPECT_NE(hash("IVA"), hash("IVB"));
  // upperAsciiChar must agree with the string version for each byte.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(upperAsciiChar(static_cast<char>(b)), upperAscii(std::string(1, static_cast<char>(b)))[0]) << b;
}

}  // namespace
}  // namespace kob
