/*
 * Tests the core value types and the helpers around them. Value is checked for binary-safe text
 * that survives copy and move, for arrays that copies share, and for emptiness. Also checked are
 * number rounding, fixed-width formatting and parsing, Date conversions, formats and two-digit
 * years, Windows-1252 conversion to and from UTF-8, and collation order. Each test builds its own
 * inputs, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include "platform/core/codepage.h"
#include "platform/core/date.h"
#include "platform/core/number.h"
#include "platform/core/value.h"

namespace kob {
namespace {

// One short and one 102-byte text, both holding NUL and 0x1A bytes, go through copy and move. The
// moved-from Value must end up nil.
TEST(Value, TextIsBinarySafeInlineAndShared) {
  const std::string shortText("a\0b\x1A", 4);
  const std::string longText = std::string(100, 'x') + std::string("\0\x1A", 2);
  for (const std::string& s : {shortText, longText}) {
    Value v = Value::text(s);
    Value copy = v;
    Value moved = std::move(v);
    EXPECT_EQ(copy.asText(), s);
    EXPECT_EQ(moved.asText(), s);
    EXPECT_TRUE(v.isNil());
  }
}

// Copying an array Value shares its items: a write through b shows in a. sameAs compares identity,
// so a fresh array of the same size is not the same.
TEST(Value, ArraysAreShared) {
  Value a = Value::newArray(2);
  Value b = a;
  b.asArray()->items[0] = Value::integer(7);
  EXPECT_EQ(a.asArray()->items[0].asNumber(), 7);
  EXPECT_TRUE(a.sameAs(b));
  EXPECT_FALSE(a.sameAs(Value::newArray(2)));
}

// Blank-only text (space, tab, CR, LF), an empty date, zero and a zero-length array are all empty;
// a true logical is not.
TEST(Value, Emptiness) {
  EXPECT_TRUE(Value().isEmpty());
  EXPECT_TRUE(Value::text(" \t\r\n").isEmpty());
  EXPECT_FALSE(Value::text(" x").isEmpty());
  EXPECT_TRUE(Value::date(Date()).isEmpty());
  EXPECT_TRUE(Value::number(0).isEmpty());
  EXPECT_TRUE(Value::newArray(0).isEmpty());
  EXPECT_FALSE(Value::logical(true).isEmpty());
}

struct RoundCase {
  double value;
  int decimals;
  double expected;
};

// Halves round away from zero on the shortest decimal form of the double. 1.005 therefore rounds
// to 1.01, and negative decimals round to tens, as 1235 at -1 gives 1240.
TEST(Number, RoundsHalfAwayOnShortestDecimal) {
  const RoundCase cases[] = {
      {5.75 * 0.22, 2, 1.27}, {1.005, 2, 1.01},  {-2.5, 0, -3},      {2.5, 0, 3},
      {-1.005, 2, -1.01},     {0.125, 2, 0.13},  {1234.5, -1, 1230}, {1235, -1, 1240},
      {0.0049, 2, 0},         {999.995, 2, 1000}, {19.9999999, 2, 20}, {0.285, 2, 0.29},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundHalfAway(c.value, c.decimals), c.expected) << c.value;
}

// -0.001 rounds to 0.00 with no sign. An overflowing field fills with '*', and the checked form
// returns false instead. parseNumber skips leading blanks, stops at the first character that is
// not part of a number, stores the count of decimals it read, and gives 0 when it finds no digits.
TEST(Number, FixedText) {
  EXPECT_EQ(formatFixed(1.005, 6, 2), "  1.01");
  EXPECT_EQ(formatFixed(-0.001, 5, 2), " 0.00");
  EXPECT_EQ(formatFixed(123456, 5, 0), "*****");
  EXPECT_FALSE(formatFixedChecked(1e10, 8, 2));
  int dec = 0;
  EXPECT_DOUBLE_EQ(parseNumber("  -12.50abc", &dec), -12.5);
  EXPECT_EQ(dec, 2);
  EXPECT_DOUBLE_EQ(parseNumber("abc"), 0);
}

// An impossible date such as 29 February 2023 gives an empty date. The loop steps through Julian
// days 997 at a time across years 1 to 9999 and checks that dtos and fromDtos round-trip.
TEST(Date, JulianRoundTripAndForms) {
  const Date d = Date::fromYmd(2024, 2, 29);
  EXPECT_EQ(d.dtos(), "20240229");
  EXPECT_EQ(Date::fromDtos("20240229"), d);
  EXPECT_EQ(d.format("dd/mm/yyyy"), "29/02/2024");
  EXPECT_EQ(d.format("YYYY-Mm-DD yy"), "2024-02-29 24");  // either case, runs cut to their low digits
  EXPECT_EQ(Date().format("dd/mm/yyyy"), "  /  /    ");
  EXPECT_EQ(Date().dtos(), "        ");
  EXPECT_TRUE(Date::fromYmd(2023, 2, 29).empty());
  EXPECT_EQ(d.dayOfWeek(), 5);  // a Thursday
  EXPECT_EQ(d.plusDays(1), Date::fromYmd(2024, 3, 1));
  for (int32_t jd = Date::fromYmd(1, 1, 1).julian(); jd < Date::fromYmd(9999, 12, 31).julian(); jd += 997) {
    const Date x = Date::fromJulian(jd);
    EXPECT_EQ(Date::fromDtos(x.dtos()), x);
  }
}

// With epoch 1927, two-digit years below 27 fall in the 2000s and the rest in the 1900s; epoch
// 1950 puts "3" in 2003. A four-digit year is kept, and blank or impossible dates give an empty
// dtos.
TEST(Date, TwoDigitYearsFollowEpoch) {
  struct {
    const char* text;
    int epoch;
    const char* dtos;
  } cases[] = {
      {"01/02/26", 1927, "20260201"}, {"01/02/27", 1927, "19270201"}, {"01/02/99", 1927, "19990201"},
      {"31/12/2024", 1927, "20241231"}, {"1/2/3", 1950, "20030201"},  {"  /  /    ", 1927, "        "},
      {"31/02/2024", 1927, "        "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Date::parse(c.text, "dd/mm/yyyy", c.epoch).dtos(), c.dtos) << c.text;
}

// All 256 bytes, control bytes included, must come back unchanged after a trip through UTF-8.
TEST(Codepage, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(all)), all);
  EXPECT_EQ(cp1252::toUtf8("\x80\xD9"), "\u20AC\u00D9");
}

// Code points in the code page map to their own byte, nearby Latin letters fall back to their base
// letter, and anything else gives 0.
TEST(Codepage, ClosestByteKeepsWhatItCanAndTransliteratesTheRest) {
  const std::pair<char32_t, unsigned char> cases[] = {
      {U'a', 'a'},       {U'\u00E8', 0xE8}, {U'\u20AC', 0x80}, {U'\u0160', 0x8A},  // in the code page
      {U'\u0141', 'L'},  {U'\u0142', 'l'},  {U'\u0151', 'o'},  {U'\u0150', 'O'},   // Polish, Hungarian
      {U'\u010D', 'c'},  {U'\u0103', 'a'},  {U'\u0219', 's'},  {U'\u021B', 't'},   // Czech, Romanian
      {U'\u017C', 'z'},  {U'\u0131', 'i'},  {U'\u011F', 'g'},  {U'\u0100', 'A'},   // ends of the block
      {U'\u017F', 's'},  {U'\u0416', 0},    {U'\u4E00', 0},    {U'\u0180', 0},     // no close letter
  };
  for (auto [cp, want] : cases)
    EXPECT_EQ(cp1252::closestByte(cp), want) << static_cast<uint32_t>(cp);
}

TEST(Collation, AccentedLettersSitBesideTheirBase) {
  EXPECT_LT(collation::compare("a", "\xE0"), 0);   // a < à
  EXPECT_LT(collation::compare("\xE0", "b"), 0);   // à < b
  EXPECT_LT(collation::compare("Z", "a"), 0);
  EXPECT_LT(collation::compare("\xD9", "V"), 0);   // Ù < V
  EXPECT_LT(collation::compare("ab", "abc"), 0);
  // weight and byteOf must be exact inverses over all 256 bytes.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(collation::byteOf(collation::weight(static_cast<unsigned char>(b))), b);
}

}  // namespace
}  // namespace kob
