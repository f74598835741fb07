// Tests of pictures: parsing, input rules per position, and Transform's output.
#include "platform/core/picture.h"

#include <gtest/gtest.h>

namespace kob {
namespace {

// Parses the picture anew on every call and formats with default Settings unless some are passed,
// so each case stands alone.
std::string fmt(const Value& v, std::string_view picture, Settings s = {}) {
  return Picture::parse(picture).format(v, s);
}

TEST(PictureParse, FunctionsAndTemplate) {
  // The function letters after "@" run up to the first blank, and the rest is the mask.
  // integerDigits counts only the 9s before the point (2+3+3+3 = 11), not the commas.
  // pointPosition is the zero-based index of '.' in the mask: the 14 characters of
  // "99,999,999,999" put it at 14.
  Picture p = Picture::parse("@ZE 99,999,999,999.99");
  EXPECT_TRUE(p.functions().blankWhenZero);
  EXPECT_TRUE(p.functions().european);
  EXPECT_FALSE(p.functions().upper);
  EXPECT_EQ(p.mask(), "99,999,999,999.99");
  EXPECT_EQ(p.integerDigits(), 11);
  EXPECT_EQ(p.decimalDigits(), 2);
  EXPECT_EQ(p.pointPosition(), 14);

  Picture k = Picture::parse("@K! XXXXXX");
  EXPECT_TRUE(k.functions().clearOnFirstKey);
  EXPECT_TRUE(k.functions().upper);
  EXPECT_EQ(k.mask(), "XXXXXX");

  // Digits after S give the scroll width. With no blank after the functions there is no mask at
  // all.
  Picture s = Picture::parse("@S40");
  EXPECT_EQ(s.functions().scrollWidth, 40);
  EXPECT_FALSE(s.hasMask());

  // Lower-case function letters (b, c, x, d) set their flags just as upper-case ones do.
  Picture all = Picture::parse("@bRcx(dA");
  EXPECT_TRUE(all.functions().leftJustify && all.functions().insertLiterals && all.functions().credit &&
              all.functions().debit && all.functions().parentheses && all.functions().dateFormat &&
              all.functions().lettersOnly);

  EXPECT_EQ(Picture::parse("@E  9,999.99").mask(), " 9,999.99");  // the second blank is a literal
  // Without a leading "@" the whole text is the mask, so "!!" sets no upper function even though
  // it upper-cases by position.
  EXPECT_EQ(Picture::parse("!!").mask(), "!!");
  EXPECT_FALSE(Picture::parse("!!").functions().upper);
  EXPECT_EQ(Picture::parse("@").mask(), "");
  EXPECT_EQ(Picture::parse("@ 999").mask(), "999");
}

TEST(PictureParse, SlotsDependOnTheValueType) {
  // The same mask reads differently by value type. For text, 9 A N X ! L Y are input slots and the
  // rest are literals. For numbers only 9 keeps a slot among the letters, and comma, point, $ and
  // * get slots of their own.
  Picture p = Picture::parse("9A,N.X!LY$*-");
  using S = Picture::Slot;
  const S text[] = {S::Digit, S::Letter,  S::Literal, S::AlphaNum, S::Literal, S::Any,
                    S::Upper, S::Logical, S::YesNo,   S::Literal,  S::Literal, S::Literal};
  const S num[] = {S::Digit,   S::Literal, S::Comma,   S::Literal, S::Point, S::Literal,
                   S::Literal, S::Literal, S::Literal, S::Dollar,  S::Star,  S::Literal};
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_EQ(p.slot(i, ValueType::Text), text[i]) << i;
    EXPECT_EQ(p.slot(i, ValueType::Number), num[i]) << i;
  }
  // The comma at 2 and the point at 4 are filled by formatting and cannot be typed into, unlike
  // the $ at 9.
  EXPECT_FALSE(p.editable(2, ValueType::Number));
  EXPECT_FALSE(p.editable(4, ValueType::Number));
  EXPECT_TRUE(p.editable(9, ValueType::Number));
  // A position past the end of the mask accepts anything.
  EXPECT_EQ(p.slot(99, ValueType::Text), S::Any);
  EXPECT_EQ(Picture::parse("x").slot(0, ValueType::Text), S::Literal);  // template letters are upper case
}

TEST(PictureAccept, TableOfCases) {
  struct Case {
    const char* picture;
    size_t pos;
    char typed;
    ValueType type;
    int expected;  // -1: refused
  } cases[] = {
      {"999", 0, '5', ValueType::Text, '5'},
      {"999", 0, 'a', ValueType::Text, -1},
      {"999", 0, '-', ValueType::Text, -1},
      {"999", 0, '-', ValueType::Number, '-'},
      {"###", 1, ' ', ValueType::Text, ' '},
      {"AAA", 0, 'x', ValueType::Text, 'x'},
      {"AAA", 0, '1', ValueType::Text, -1},
      {"AAA", 0, '\xe0', ValueType::Text, '\xe0'},
      {"@! AAA", 0, '\xe0', ValueType::Text, '\xc0'},
      {"NN", 1, '7', ValueType::Text, '7'},
      {"NN", 1, '/', ValueType::Text, -1},
      {"!!", 0, 'q', ValueType::Text, 'Q'},
      {"XX", 0, '/', ValueType::Text, '/'},
      {"@! XX", 0, 'q', ValueType::Text, 'Q'},
      {"L", 0, 'y', ValueType::Logical, 'T'},
      {"Y", 0, 'f', ValueType::Logical, 'N'},
      {"Y", 0, 'q', ValueType::Logical, -1},
      {"9/9", 1, '1', ValueType::Text, -1},
      {"@!", 5, 'z', ValueType::Text, 'Z'},
      {"@A", 0, '3', ValueType::Text, -1},
      {"", 0, '.', ValueType::Number, '.'},
      {"", 0, 'x', ValueType::Number, -1},
      {"99,999", 2, '1', ValueType::Number, -1},
      {"$$9", 0, '4', ValueType::Number, '4'},
  };
  // Highlights of the table: '-' is taken by a 9 slot only for numbers, and # takes a blank. A
  // takes accented letters, and "@!" upper-cases them. L turns 'y' into 'T' and Y turns 'f' into
  // 'N'. A literal position such as '/' refuses every key, a function-only picture applies at any
  // position, and an empty number picture takes '.' but not letters.
  for (const auto& c : cases) {
    auto got = Picture::parse(c.picture).accept(c.pos, c.typed, c.type);
    if (c.expected == -1) {
      EXPECT_FALSE(got.has_value()) << c.picture << " @" << c.pos << " '" << c.typed << "'";
    } else {
      // ASSERT stops the test here so that *got is never read from an empty optional, but it also
      // skips the cases after a failure.
      ASSERT_TRUE(got.has_value()) << c.picture << " @" << c.pos << " '" << c.typed << "'";
      EXPECT_EQ(*got, static_cast<char>(c.expected)) << c.picture << " @" << c.pos;
    }
  }
}

// @E swaps comma and point, and @Z blanks a value that rounds to zero (0.004). An amount too large
// fills every position with '*'. A negative needs a free digit slot for '-': -999 in "9,999" fits
// as " -999" because the comma is blanked among leading blanks, but -1234 needs five places and
// gets stars. @( wraps negatives, @X adds " DB" to negatives and @C adds " CR" to positives.
TEST(PictureFormat, ItalianAmounts) {
  struct Case {
    double value;
    const char* picture;
    const char* expected;
  } cases[] = {
      {1234.5, "@ZE 99,999,999,999.99", "         1.234,50"},
      {0, "@ZE 99,999,999,999.99", "                 "},
      {0.004, "@ZE 99,999,999,999.99", "                 "},  // rounds to zero
      {0, "@E 99,999,999,999.99", "             0,00"},
      {-1234567.891, "@ZE 99,999,999,999.99", "    -1.234.567,89"},
      {99999999999.99, "@ZE 99,999,999,999.99", "99.999.999.999,99"},
      {100000000000, "@ZE 99,999,999,999.99", "*****************"},
      {-99999999999.0, "@E 99,999,999,999.99", "*****************"},  // no room for the sign
      {1.005, "@E 999.99", "  1,01"},
      {0.5, "999.99", "  0.50"},
      {0.5, ".99", ".50"},
      {-5, "@E 9,999", "   -5"},
      {-123, "9,999", " -123"},
      {-999, "9,999", " -999"},
      {-1234, "9,999", "*****"},
      {1234, "9,999", "1,234"},
      {12, "@Z 99", "12"},
      {7, "***9", "***7"},
      {7, "$$$9", "$$$7"},
      {2023, "@R /9999", "/2023"},
      {5, "@B 999", "5  "},
      {-5, "@( 999", " (5)"},
      {-5, "@X 999", "  5 DB"},
      {5, "@C 999", "  5 CR"},
      {0, "@C 999", "  0"},
      {-5, "@C 999", " -5"},
      {5, "@X 999", "  5"},
      {12.5, "@E 999", " 13"},
      {1234567.0, "@ZE 9,999,999,999,999", "        1.234.567"},
      {3.14159, "@ZE 9,999,999,999.999999", "            3,141590"},
      {123456, "@Z 9999999 9 9", "   1234 5 6"},  // cents spaced out
      {0, "@Z 9999999 9 9", "           "},
      {1234.5, "@E  9,999,999.99", "     1.234,50"},
      {-1234.5, "@E 99,999,999,999.99  ", "        -1.234,50  "},
  };
  // Every value is built as Value::number(v, 10, 2), but when a mask exists it sets the width and
  // decimals. For example, 12.5 under "@E 999" comes out as three characters, " 13", rounded half
  // away.
  for (const auto& c : cases)
    EXPECT_EQ(fmt(Value::number(c.value, 10, 2), c.picture), c.expected) << c.value << " " << c.picture;
}

// Without a mask the Value's own width and decimals decide. (1234.5, 10, 2) gives ten characters
// with a decimal comma under @E. Width 0 still gives a ten-wide field, and 123456 in width 4
// becomes "****".
TEST(PictureFormat, NumbersWithoutTemplate) {
  EXPECT_EQ(fmt(Value::number(1234.5, 10, 2), "@E"), "   1234,50");
  EXPECT_EQ(fmt(Value::number(12, 0, 0), ""), "        12");
  EXPECT_EQ(fmt(Value::number(0, 6, 2), "@Z"), "      ");
  EXPECT_EQ(fmt(Value::number(-3, 5, 0), "@B"), "-3   ");
  EXPECT_EQ(fmt(Value::number(123456, 4, 0), ""), "****");
}

// Text masks do not filter on output ("ab" under "XXXX" only pads), and the result is padded or
// cut to the mask's length. Without @R a literal takes the place of a character of the text
// ("abcdef" under "99/99" loses 'c'), while @R inserts it. @S does not cut, and an empty picture
// returns the text unchanged.
TEST(PictureFormat, Texts) {
  struct Case {
    const char* text;
    const char* picture;
    const char* expected;
  } cases[] = {
      {"abc\xe8", "@!", "ABC\xc8"},
      {"abcdef", "@R 99/99", "ab/cd"},
      {"abcdef", "99/99", "ab/de"},
      {"ab", "XXXX", "ab  "},
      {"abcd", "!!", "AB"},
      {"2023", "@R /9999", "/2023"},
      {"rss", "@! AAAAAANNANNANNNA", "RSS             "},
      {"a1", "@! A9", "A1"},
      {"hello", "@S3", "hello"},
      {"x", "", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt(Value::text(c.text), c.picture), c.expected) << c.picture;
}

// A date with no mask follows Settings::dateFormat. @E puts the day before the month and keeps the
// setting's year length, while @D uses the setting as it is. An empty date shows only its
// separators unless @Z blanks it all. Logicals give T/F by default and Y/N under a "Y" mask, and a
// nil Value formats to an empty string whatever the picture.
TEST(PictureFormat, DatesAndLogicals) {
  Settings s;
  s.dateFormat = "mm/dd/yyyy";
  Date d = Date::fromYmd(2024, 2, 29);
  EXPECT_EQ(fmt(Value::date(d), "", s), "02/29/2024");
  EXPECT_EQ(fmt(Value::date(d), "@E", s), "29/02/2024");
  EXPECT_EQ(fmt(Value::date(d), "@D", s), "02/29/2024");
  s.dateFormat = "mm/dd/yy";
  EXPECT_EQ(fmt(Value::date(d), "@E", s), "29/02/24");
  EXPECT_EQ(fmt(Value::date(Date()), "@Z", s), "        ");
  EXPECT_EQ(fmt(Value::date(Date()), "", s), "  /  /  ");
  EXPECT_EQ(fmt(Value::logical(true), ""), "T");
  EXPECT_EQ(fmt(Value::logical(false), "Y"), "N");
  EXPECT_EQ(fmt(Value::logical(true), "Y"), "Y");
  EXPECT_EQ(fmt(Value::logical(false), "L"), "F");
  EXPECT_EQ(fmt(Value(), "999"), "");
}

TEST(PictureEdit, WithoutSeparators) {
  // Only the commas leave the mask. The functions stay, and the integer digit count stays 9.
  Picture p = Picture::parse("@ZE 999,999,999.99").withoutSeparators();
  EXPECT_EQ(p.mask(), "999999999.99");
  EXPECT_TRUE(p.functions().european);
  EXPECT_EQ(p.integerDigits(), 9);
}

// Case maps work on single bytes. A byte with no partner in the other case is returned unchanged:
// '\xdf' counts as a lower-case letter yet toUpper leaves it as it is.
TEST(CharClass, Windows1252Letters) {
  EXPECT_EQ(charclass::toUpper('\xe0'), '\xc0');
  EXPECT_EQ(charclass::toLower('\xc8'), '\xe8');
  EXPECT_EQ(charclass::toUpper('\x9a'), '\x8a');
  EXPECT_EQ(charclass::toUpper('\xf7'), '\xf7');  // division sign
  EXPECT_EQ(charclass::toLower('\xd7'), '\xd7');  // multiplication sign
  EXPECT_EQ(charclass::toUpper('\xdf'), '\xdf');
  EXPECT_TRUE(charclass::isLetter('\xdf'));
  EXPECT_TRUE(charclass::isLower('\xdf'));
  EXPECT_FALSE(charclass::isLetter('1'));
  EXPECT_FALSE(charclass::isLetter('\xa7'));
  EXPECT_TRUE(charclass::isUpper('\xd9'));
}

}  // namespace
}  // namespace kob
