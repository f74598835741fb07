// Tests of MLCount and MemoLine: word wrapping, hard and soft line breaks,
// long words, tabs, and lines cut without wrapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lang/stdlib.h"
#include "std_fixture.h"

namespace kob {
namespace {

class StdMemo : public testing::StdLibTest {
 protected:
  std::vector<std::string> lines(std::string_view text, int width, bool wrap = true) {
    std::vector<std::string> out;
    int n = static_cast<int>(
        call("MLCOUNT", {Value::text(text), Value::integer(width), Value(), Value::logical(wrap)}).asNumber());
    for (int i = 1; i <= n; ++i)
      out.push_back(
          call("MEMOLINE", {Value::text(text), Value::integer(width), Value::integer(i), Value(), Value::logical(wrap)})
              .textCopy());
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST_F(StdMemo, WrapsAtBlanks) {
  // At width 8, "uno due " fits on one line and "quattro" is padded. A word longer than the width
  // is cut at the width: abcd, efgh, ij.
  EXPECT_EQ(lines("uno due tre quattro", 8), (Lines{"uno due ", "tre     ", "quattro "}));
  EXPECT_EQ(lines("abcdefghij", 4), (Lines{"abcd", "efgh", "ij  "}));
  EXPECT_EQ(lines("", 10), Lines{});
}

TEST_F(StdMemo, LineBreaks) {
  EXPECT_EQ(lines("ab\r\ncd", 4), (Lines{"ab  ", "cd  "}));
  EXPECT_EQ(lines("ab\ncd", 4), (Lines{"ab  ", "cd  "}));
  // Two hard breaks in a row give a line of blanks.
  EXPECT_EQ(lines("ab\r\n\r\ncd", 4), (Lines{"ab  ", "    ", "cd  "}));
  // Here the break before cd becomes one blank, so both words share a single line.
  EXPECT_EQ(lines("ab\x8d\ncd", 10), (Lines{"ab cd     "}));
  // The tab moves b to column 5, so a is followed by 3 blanks.
  EXPECT_EQ(lines("a\tb", 8), (Lines{"a   b   "}));
}

// Without wrap, a line longer than the width is cut and the rest of it is dropped.
TEST_F(StdMemo, WithoutWrapLongLinesAreCut) { EXPECT_EQ(lines("abcdefgh\r\nxy", 4, false), (Lines{"abcd", "xy  "})); }

TEST_F(StdMemo, DefaultsAndOutOfRange) {
  std::string longText(100, 'x');
  // 100 characters at the default width of 79 make 79 + 21, so two lines.
  EXPECT_EQ(call("MLCOUNT", {Value::text(longText)}).asNumber(), 2);  // 79 columns by default
  EXPECT_EQ(call("MEMOLINE", {Value::text("abc"), Value::integer(5), Value::integer(9)}).textCopy(), "");
  EXPECT_EQ(call("MEMOLINE", {Value::text("abc"), Value::integer(5), Value::integer(0)}).textCopy(), "");
  EXPECT_EQ(call("MEMOLINE", {Value::text("abc"), Value::integer(5)}).textCopy(), "abc  ");
}

TEST_F(StdMemo, MemoTranReplacesBreaks) {
  // By default a hard break becomes ";" and the soft break a blank.
  EXPECT_EQ(call("MEMOTRAN", {Value::text("a\r\nb\x8d\nc")}).textCopy(), "a;b c");
  // The second argument replaces hard breaks; a lone \r is not a break and is kept.
  EXPECT_EQ(call("MEMOTRAN", {Value::text("a\r\nb\r"), Value::text(" | ")}).textCopy(), "a | b\r");
  EXPECT_EQ(call("MEMOTRAN", {Value::text("a\r\nb"), Value::text("")}).textCopy(), "ab");
}

}  // namespace
}  // namespace kob
