// Splitting, wrapping and centring of message lines; the colour slots.
#include <gtest/gtest.h>

#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/message_text.h"

namespace kob::forms {
namespace {

using Lines = std::vector<std::string>;

// Each \xA7, "\n", "\r\n" or lone "\r" ends a line, and every separator counts. So empty text
// gives one empty line, and "a\xA7\nb" gives an empty middle line.
TEST(MessageText, SplitsAtSectionSignAndLineEnds) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {""}},
      {"uno", {"uno"}},
      {"uno\xA7" "due\xA7tre", {"uno", "due", "tre"}},
      {"uno\ndue", {"uno", "due"}},
      {"uno\r\ndue", {"uno", "due"}},
      {"uno\rdue", {"uno", "due"}},
      {"uno\xA7", {"uno", ""}},
      {"\xA7\xA7", {"", "", ""}},
      {"a\xA7\nb", {"a", "", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitMessageLines(c.text), c.lines) << c.text;
  // splitAt splits only at the given character and keeps empty pieces; line ends are not treated
  // as separators.
  EXPECT_EQ(splitAt("a|b||c", '|'), (Lines{"a", "b", "", "c"}));
  EXPECT_EQ(splitAt("a\nb", '|'), (Lines{"a\nb"}));
}

// A line is broken at the last blank that fits, and the blank is dropped. A word longer than the
// width is cut into width-sized pieces, and empty lines are kept. Width 0 still gives one
// character per line.
TEST(MessageText, WrapsAtBlanksOrCutsLongWords) {
  struct Case {
    Lines in;
    int width;
    Lines out;
  };
  const Case cases[] = {
      {{"abc def ghi"}, 7, {"abc def", "ghi"}},
      {{"abc def ghi"}, 11, {"abc def ghi"}},
      {{"abcdefghij"}, 4, {"abcd", "efgh", "ij"}},
      {{"ab cdefghij"}, 4, {"ab", "cdef", "ghij"}},
      {{"", "x"}, 3, {"", "x"}},
      {{"abc"}, 0, {"a", "b", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapLines(c.in, c.width), c.out) << c.in[0] << " " << c.width;
}

// Padding puts the odd blank on the right, so "ab" in 5 gets 1 + 2. Text longer than the width is
// cut at the right, and width 0 gives empty text.
TEST(MessageText, CentresAndCuts) {
  EXPECT_EQ(centred("ab", 6), "  ab  ");
  EXPECT_EQ(centred("ab", 5), " ab  ");
  EXPECT_EQ(centred("abcdef", 4), "abcd");
  EXPECT_EQ(centred("x", 0), "");
  EXPECT_EQ(longestLine({"a", "abcd", "ab"}), 4);
}

// A number within the byte range is used as the attribute, and a colour text is parsed, "W+/B"
// giving 0x1F. Unparseable text, nil and 300 all give the fallback.
TEST(MessageText, ColourArguments) {
  EXPECT_EQ(colourArg(Value::number(0x4F), 7), 0x4F);
  EXPECT_EQ(colourArg(Value::text("W+/B"), 7), 0x1F);
  EXPECT_EQ(colourArg(Value::text("nessuno"), 7), 7);
  EXPECT_EQ(colourArg(Value(), 0xE0), 0xE0);
  EXPECT_EQ(colourArg(Value::number(300), 9), 9);
}

// Slots 1..30 have default attributes, held as 30 bytes.
TEST(ColourSlots, DefaultsAndChanges) {
  ColourSlots slots;
  const std::pair<int, int> defaults[] = {{1, 0x16}, {8, 0x4F}, {10, 0xE0}, {20, 0xF0},
                                           {21, 0x70}, {24, 0xB0}, {30, 0xA0}};
  for (auto [n, attr] : defaults) EXPECT_EQ(slots.slot(n), attr) << n;
  EXPECT_EQ(slots.bytes().size(), 30u);
  // 31 is decimal here, stored as given.
  slots.setSlot(8, 31);
  EXPECT_EQ(slots.slot(8), 31);
  slots.setSlot(31, 0x11);  // ignored
  // setStandard sets slot 0, which is also what the out-of-range slot 31 returns.
  slots.setStandard(0x1E);
  EXPECT_EQ(slots.slot(0), 0x1E);
  EXPECT_EQ(slots.slot(31), 0x1E);
  // setBytes overwrites slots from 1 only as far as the bytes go, so slot 8 keeps 31.
  slots.setBytes("\x17\x70");
  EXPECT_EQ(slots.slot(1), 0x17);
  EXPECT_EQ(slots.slot(8), 31);
}

}  // namespace
}  // namespace kob::forms
