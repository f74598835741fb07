// Base-36 digit strings and amounts in Italian words.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/base36.h"
#include "vorlan/util/amount_words.h"

namespace kob::util {
namespace {

// toBase writes the integer part of a value in base 2..36, using 0-9 and then A-Z. A width pads
// with zeros, and a value too big for the width fills it with '*': 1296 = 36^2 needs three digits.
// A negative value, NaN or a base of 1 or 37 give "", except that a negative with a width gives
// stars. fromBase reads upper case only and counts an unknown character as -1, so "1z" is 36 - 1 =
// 35. A digit at or above the base is taken at its value, not refused.
TEST(UtilBase36, TableOfCases) {
  EXPECT_EQ(toBase(36), "10");
  EXPECT_EQ(toBase(35), "Z");
  EXPECT_EQ(toBase(0), "0");
  EXPECT_EQ(toBase(1295, 36, 2), "ZZ");
  EXPECT_EQ(toBase(1296, 36, 2), "**");
  EXPECT_EQ(toBase(5, 36, 4), "0005");
  EXPECT_EQ(toBase(255, 16), "FF");
  EXPECT_EQ(toBase(5, 2), "101");
  EXPECT_EQ(toBase(12.9), "C");  // integer part
  EXPECT_EQ(toBase(-1), "");
  EXPECT_EQ(toBase(-1, 36, 3), "***");
  EXPECT_EQ(toBase(10, 1), "");
  EXPECT_EQ(toBase(10, 37), "");
  EXPECT_EQ(toBase(NAN), "");
  EXPECT_EQ(fromBase("ZZ"), 1295);
  EXPECT_EQ(fromBase("10", 2), 2);
  EXPECT_EQ(fromBase("FF", 16), 255);
  EXPECT_EQ(fromBase(""), 0);
  EXPECT_EQ(fromBase("z"), -1);     // lower case is outside the alphabet
  EXPECT_EQ(fromBase("1z"), 35);    // 1*36 - 1
  EXPECT_EQ(fromBase("2", 2), 2);   // a digit beyond the base keeps its value
}

// v grows as 0, 1, 4, 13, 40 and so on until it reaches 5e12, and round trips in five bases. 2^53
// - 1 is the largest integer a double holds exactly, so no precision may be lost on the way. The
// last loop uses four-digit padded codes, which all fit since 50000 < 36^4.
TEST(UtilBase36, RoundTrips) {
  for (int base : {2, 8, 10, 16, 36}) {
    for (double v = 0; v < 5e12; v = v * 3 + 1) {
      EXPECT_EQ(fromBase(toBase(v, base), base), v) << v << " base " << base;
    }
  }
  double big = 9007199254740991.0;  // 2^53 - 1
  EXPECT_EQ(fromBase(toBase(big)), big);
  for (int v = 0; v < 50000; v += 7) EXPECT_EQ(fromBase(toBase(v, 36, 4)), v);
}

// Leading blanks count as zeros, and "000" gives an empty text. The tens lose their final vowel
// before uno and otto (ventuno, trentotto), while cento keeps its own (centouno,
// novecentoottantuno).
TEST(UtilWords, ThreeDigitGroups) {
  struct Case {
    std::string_view group;
    std::string_view words;
  };
  const Case cases[] = {
      {"000", ""},          {"  1", "uno"},          {"001", "uno"},
      {"010", "dieci"},     {"011", "undici"},       {"017", "diciassette"},
      {"019", "diciannove"}, {"020", "venti"},       {"021", "ventuno"},
      {"028", "ventotto"},  {"038", "trentotto"},    {"099", "novantanove"},
      {"100", "cento"},     {"101", "centouno"},     {"118", "centodiciotto"},
      {"200", "duecento"},  {"999", "novecentonovantanove"}, {"981", "novecentoottantuno"},
  };
  for (const Case& c : cases) EXPECT_EQ(threeDigitWords(c.group), c.words) << c.group;
}

// numberWords writes the integer part (12.99 gives dodici) and joins the groups with no spaces. It
// writes mille and unmilione for one and mila and milioni for more, gives zero only for 0, and
// gives "" for -5 and for 1e12.
TEST(UtilWords, Numbers) {
  struct Case {
    double value;
    std::string_view words;
  };
  const Case cases[] = {
      {0, "zero"},
      {1, "uno"},
      {21, "ventuno"},
      {118, "centodiciotto"},
      {1000, "mille"},
      {1001, "milleuno"},
      {1200, "milleduecento"},
      {2000, "duemila"},
      {21000, "ventunomila"},
      {1000000, "unmilione"},
      {2000000, "duemilioni"},
      {1000000000, "unmiliardo"},
      {3001002005, "tremiliardiunmilioneduemilacinque"},
      {999999999999, "novecentonovantanovemiliardinovecentonovantanovemilioni"
                     "novecentonovantanovemilanovecentonovantanove"},
      {12.99, "dodici"},
      {1e12, ""},
      {-5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(numberWords(c.value), c.words) << c.value;
}

// euroWords rounds to the cent before splitting into words and two digits after a slash.
// 19.9999999 becomes venti/00, and 2.675, stored as a double just below 2.675, still becomes
// due/68; 0.1 + 0.2 gives /30. 999999999999.995 rounds to 1e12, which is out of range, so it gives
// "" like -1.
TEST(UtilWords, Euros) {
  struct Case {
    double amount;
    std::string_view words;
  };
  const Case cases[] = {
      {0, "zero/00"},
      {1, "uno/00"},
      {1000, "mille/00"},
      {1234.5, "milleduecentotrentaquattro/50"},
      {1200.50, "milleduecento/50"},
      {1000000, "unmilione/00"},
      {19.9999999, "venti/00"},  // rounded to the cent before splitting
      {0.005, "zero/01"},
      {2.675, "due/68"},
      {0.1 + 0.2, "zero/30"},
      {-1, ""},
      {999999999999.995, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(euroWords(c.amount), c.words) << c.amount;
}

}  // namespace
}  // namespace kob::util
