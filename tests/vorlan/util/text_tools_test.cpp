// Text, array, date and command-line helpers: tables of cases.
#include "vorlan/util/text_tools.h"

#include <gtest/gtest.h>

#include "vorlan/util/command_line.h"
#include "vorlan/util/date_tools.h"

namespace kob::util {
namespace {

// With no length, allDigits checks as many characters from the start as the text has once blanks
// are trimmed from both ends. For "0012  " that is 4, so the trailing blanks are not checked. For
// "  12" it is 2, which covers only the two leading blanks and fails. A length past the end of the
// text, or one that reaches a blank, fails. An empty text passes with any of the lengths tried.
TEST(UtilAllDigits, TableOfCases) {
  struct Case {
    std::string_view text;
    std::optional<size_t> length;
    bool expected;
  };
  const Case cases[] = {
      {"0012  ", std::nullopt, true},  // default length 4
      {"0012  ", 6, false},
      {"0012  ", 4, true},
      {"0012  ", 7, false},            // longer than the text
      {"", std::nullopt, true},
      {"", 0, true},
      {"  12", std::nullopt, false},   // length 2 covers the blanks
      {"12a4", std::nullopt, false},
      {"12a4", 2, true},
      {"9876543210", std::nullopt, true},
      {"-1", std::nullopt, false},
  };
  for (const Case& c : cases) EXPECT_EQ(allDigits(c.text, c.length), c.expected) << c.text;
}

// allTrimLength drops blanks on both sides and trimLength drops only trailing ones, so "  ab c  "
// gives 4 and 6. maxTokenLength splits on the separator and returns the longest piece; empty
// pieces, from a trailing or leading separator, leave the result unchanged.
TEST(UtilTextLengths, TrimAndTokens) {
  EXPECT_EQ(allTrimLength("  ab c  "), 4u);
  EXPECT_EQ(allTrimLength("    "), 0u);
  EXPECT_EQ(trimLength("  ab c  "), 6u);
  EXPECT_EQ(trimLength(""), 0u);
  EXPECT_EQ(maxTokenLength("ab|cdef|g", '|'), 4u);
  EXPECT_EQ(maxTokenLength("abcdef", '|'), 6u);
  EXPECT_EQ(maxTokenLength("", '|'), 0u);
  EXPECT_EQ(maxTokenLength("ab||", '|'), 2u);
  EXPECT_EQ(maxTokenLength("|abc", '|'), 3u);
}

// asciiAt counts positions from 1 and defaults to the last character. Position 0, a position past
// the end, or an empty text give 0, and a byte above 127 comes back as its unsigned value.
// charCount works over the whole string_view, so embedded NUL bytes are counted. charRemove drops
// every character found in its set. charSwap replaces each occurrence of one character by a
// string, or deletes it when no string is given.
TEST(UtilCharacters, PositionsCountsRemovalsSwaps) {
  EXPECT_EQ(asciiAt("AbC"), 'C');
  EXPECT_EQ(asciiAt("AbC", 2), 'b');
  EXPECT_EQ(asciiAt("AbC", 4), 0);
  EXPECT_EQ(asciiAt("AbC", 0), 0);
  EXPECT_EQ(asciiAt("\xE8"), 0xE8);  // è, unsigned
  EXPECT_EQ(asciiAt(""), 0);
  EXPECT_EQ(charCount('a', "banana"), 3u);
  EXPECT_EQ(charCount('x', "banana"), 0u);
  EXPECT_EQ(charCount('\0', std::string_view("a\0b\0", 4)), 2u);
  EXPECT_EQ(charRemove("a-b.c d", "-. "), "abcd");
  EXPECT_EQ(charRemove("abc", ""), "abc");
  EXPECT_EQ(charSwap("IT 60 X", ' '), "IT60X");
  EXPECT_EQ(charSwap("a.b.c", '.', "::"), "a::b::c");
  EXPECT_EQ(charSwap("abc", 'z', "y"), "abc");
}

// strExpand puts the separator, a blank by default, only between neighbouring characters. A single
// character, an empty text or an empty separator therefore leave the text unchanged.
TEST(UtilStrExpand, SpacesOutCodes) {
  EXPECT_EQ(strExpand("ABC", "-"), "A-B-C");
  EXPECT_EQ(strExpand("ABC"), "A B C");
  EXPECT_EQ(strExpand("A", "-"), "A");
  EXPECT_EQ(strExpand("", "-"), "");
  EXPECT_EQ(strExpand("12", "  "), "1  2");
  EXPECT_EQ(strExpand("12", ""), "12");
}

// hexToRgb reads the first pair of hex digits as blue and the last as red. "336699" therefore
// gives red 0x99/255 = 0.6, green 0.4 and blue 0.2. Both letter cases are read, and an empty or
// four-digit text gives black.
TEST(UtilHexToRgb, BlueGreenRedOrder) {
  struct Case {
    std::string_view hex;
    std::array<double, 3> rgb;
  };
  const Case cases[] = {
      {"0000FF", {1, 0, 0}},
      {"FF0000", {0, 0, 1}},
      {"00FF00", {0, 1, 0}},
      {"336699", {0x99 / 255.0, 0x66 / 255.0, 0x33 / 255.0}},
      {"ffffff", {1, 1, 1}},
      {"", {0, 0, 0}},
      {"0000", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto rgb = hexToRgb(c.hex);
    // EXPECT_DOUBLE_EQ tolerates a few units in the last place, so the divisions by 255.0 need not
    // match bit for bit.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(rgb[i], c.rgb[i]) << c.hex << " " << i;
  }
}

// Only text items count for the longest length ("abcde", 5) and only numbers for the total (12.5 +
// 2.25 = 14.75). Here the total carries 2 decimals, those of the 2.25 item; the logical and empty
// values add nothing. An empty array gives 0 for both.
TEST(UtilArrays, LongestTextAndTotal) {
  std::vector<Value> items = {Value::text("abc"), Value::number(12.5, 0, 1), Value::text("abcde"),
                              Value::logical(true), Value::number(2.25, 0, 2), Value()};
  EXPECT_EQ(arrayMaxTextLength(items), 5u);
  Value total = arrayTotal(items);
  EXPECT_DOUBLE_EQ(total.asNumber(), 14.75);
  EXPECT_EQ(total.decimals(), 2);
  EXPECT_EQ(arrayMaxTextLength({}), 0u);
  EXPECT_DOUBLE_EQ(arrayTotal({}).asNumber(), 0.0);
}

// dateFromParts gives an empty date when the parts do not form a valid date: 29 February of 2023,
// month 0 or 13, year 0 or 10000, or a fractional month. lastDayOfMonth takes leap years into
// account, and an empty date stays empty.
TEST(UtilDates, FromPartsAndLastDay) {
  EXPECT_TRUE(dateFromParts(2023, 2, 29).empty());
  EXPECT_EQ(dateFromParts(2024, 2, 29), Date::fromYmd(2024, 2, 29));
  EXPECT_TRUE(dateFromParts(2024, 13, 1).empty());
  EXPECT_TRUE(dateFromParts(2024, 0, 1).empty());
  EXPECT_TRUE(dateFromParts(0, 1, 1).empty());
  EXPECT_TRUE(dateFromParts(10000, 1, 1).empty());
  EXPECT_TRUE(dateFromParts(2024, 1.5, 1).empty());
  // Every day of February 2024, the first included, maps to the 29th.
  for (int d = 1; d <= 29; ++d)
    EXPECT_EQ(lastDayOfMonth(Date::fromYmd(2024, 2, d)), Date::fromYmd(2024, 2, 29));
  EXPECT_EQ(lastDayOfMonth(Date::fromYmd(2023, 2, 10)), Date::fromYmd(2023, 2, 28));
  EXPECT_EQ(lastDayOfMonth(Date::fromYmd(2023, 12, 1)), Date::fromYmd(2023, 12, 31));
  EXPECT_EQ(lastDayOfMonth(Date::fromYmd(2023, 4, 30)), Date::fromYmd(2023, 4, 30));
  EXPECT_TRUE(lastDayOfMonth(Date()).empty());
}

// setArguments skips argv[0], so 5 entries leave 4 arguments. switchValue matches the prefix in
// either case and returns what follows it in the last matching argument. It returns "" when
// nothing matches or when that last match has nothing after the prefix.
TEST(UtilCommandLine, LastMatchingSwitchWins) {
  CommandLine cl;
  const char* argv[] = {"/A:999", "/a:005", "/U:mario", "/A:007", "/x"};
  cl.setArguments(5, argv);  // argv[0] is the program and is not scanned
  EXPECT_EQ(cl.arguments().size(), 4u);
  EXPECT_EQ(cl.switchValue("/A:"), "007");
  EXPECT_EQ(cl.switchValue("/u:"), "mario");
  EXPECT_EQ(cl.switchValue("/R:"), "");
  EXPECT_EQ(cl.switchValue("/X"), "");
  cl.setArguments({"/a:005", "/A:007", "/a:"});
  EXPECT_EQ(cl.switchValue("/A:"), "");  // the last one is empty
  cl.setArguments({"/a:005", "/A:007"});
  EXPECT_EQ(cl.switchValue("/A:"), "007");
  cl.setArguments({"/A:007", "/a:005"});
  EXPECT_EQ(cl.switchValue("/A:"), "005");
}

}  // namespace
}  // namespace kob::util
