// Tests of the number and conversion functions: rounding, Str, StrZero, Val,
// Transform, Int, Mod, Min, Max, Empty.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/lang/stdlib.h"
#include "std_fixture.h"

namespace kob::number_test {
namespace {

// Fixture with no members of its own; `call` and `rt_` come from testing::StdLibTest.
class StdNumber : public testing::StdLibTest {};

Value T(std::string_view s) { return Value::text(s); }
// With w and d left at 0 the number carries no width or decimals of its own, which is how the STR
// tests tell N(5) apart from N(5, 0, 1).
Value N(double n, int w = 0, int d = 0) { return Value::number(n, w, d); }

TEST_F(StdNumber, RoundHalfAwayOnTheDecimalForm) {
  struct Case {
    double value;
    int decimals;
    double expected;
  } cases[] = {
      {5.75 * 0.22, 2, 1.27}, {1.005, 2, 1.01}, {-2.5, 0, -3},    {2.5, 0, 3},    {-1.005, 2, -1.01}, {0.125, 2, 0.13},
      {1234.5, -1, 1230},     {1235, -1, 1240}, {2.675, 2, 2.68}, {0.0049, 2, 0}, {1e20, 2, 1e20},    {-0.004, 2, 0},
  };
  for (const auto& c : cases) {
    Value r = call("ROUND", {N(c.value), N(c.decimals)});
    EXPECT_EQ(r.asNumber(), c.expected) << c.value << " to " << c.decimals;
    // The result carries the requested decimal count, with a negative count reported as 0:
    // ROUND(1234.5, -1) has 0 decimals.
    EXPECT_EQ(r.decimals(), std::max(c.decimals, 0));
    // -0.004 and 0.0049 both round to 0. signbit tells -0 apart from 0, which == cannot.
    if (c.expected == 0) {
      EXPECT_FALSE(std::signbit(r.asNumber())) << "no negative zero for " << c.value;
    }
  }
}

// STR pads on the left to the width; extra holds the optional width and decimals. With no width,
// 42 comes out 10 wide. 12345 in a width of 3 gives three stars. N(1.5, 6, 2) uses the number's
// own width and decimals when none are passed. -0.001 at 2 decimals shows "0.00" with no sign.
TEST_F(StdNumber, StrWidthAndDecimals) {
  struct Case {
    Value n;
    std::vector<Value> extra;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {N(1.005), {N(6), N(2)}, "  1.01"}, {N(5.75 * 0.22), {N(8), N(2)}, "    1.27"},
      {N(42), {}, "        42"},          {N(3.7), {N(5)}, "    4"},
      {N(-2.5), {N(4)}, "  -3"},          {N(12345), {N(3)}, "***"},
      {N(1.5, 6, 2), {}, "  1.50"},       {N(-0.001), {N(6), N(2)}, "  0.00"},
      {N(7), {N(3), N(0)}, "  7"},
  };
  for (const auto& c : cases) {
    std::vector<Value> args{c.n};
    // Appends the width and decimals after the number, so each case becomes STR(n, ...).
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(call("STR", args).textCopy(), c.expected) << c.expected;
  }
}

// SET FIXED is on with 2 decimals. Numbers that have decimals, or carry decimals of their own,
// print with the set 2. Whole numbers with none stay whole. A width passed in the call wins, as in
// STR(5, 4). An empty TRANSFORM picture follows the same rule as STR. "@E" writes a comma for the
// decimal point.
TEST_F(StdNumber, StrFollowsSetFixed) {
  rt_.settings().fixed = true;
  rt_.settings().decimals = 2;
  EXPECT_EQ(call("STR", {N(5.5)}).textCopy(), "         5.50");  // 10 integer digits, point, 2 decimals
  EXPECT_EQ(call("STR", {N(5)}).textCopy(), "         5");      // a whole number stays whole
  EXPECT_EQ(call("STR", {N(5, 0, 1)}).textCopy(), "         5.00");  // decimals of its own: fixed
  EXPECT_EQ(call("TRANSFORM", {N(3), T("")}).textCopy(), "         3");
  EXPECT_EQ(call("STR", {N(5), N(4)}).textCopy(), "   5");
  EXPECT_EQ(call("TRANSFORM", {N(1234.5), T("@E")}).textCopy(), "      1234,50");
  // The integer width is 8 - 3 - 1 = 4: the number's own width less its 3 decimals and the point.
  // The fixed 2 decimals follow, 4 + 1 + 2 = 7 characters.
  EXPECT_EQ(call("STR", {N(1.5, 8, 3)}).textCopy(), "   1.50");  // the number's own integer width
}

// STRZERO puts zeros after a leading minus, so -5 in 4 is "-005". VAL skips leading spaces and
// reads the leading number; trailing text is ignored, so "3.5kg" gives 3.5. A comma ends the
// number, so "1,5" gives 1. Unreadable or empty text gives 0. The decimal count is the number of
// digits after the point.
TEST_F(StdNumber, StrZeroAndVal) {
  EXPECT_EQ(call("STRZERO", {N(5), N(4)}).textCopy(), "0005");
  EXPECT_EQ(call("STRZERO", {N(-5), N(4)}).textCopy(), "-005");
  EXPECT_EQ(call("STRZERO", {N(3.14159), N(6), N(2)}).textCopy(), "003.14");
  EXPECT_EQ(call("STRZERO", {N(12345), N(3)}).textCopy(), "***");
  struct Case {
    const char* text;
    double value;
    int decimals;
  } cases[] = {{"12.34", 12.34, 2}, {"  -7", -7, 0}, {"abc", 0, 0}, {"3.5kg", 3.5, 1}, {"", 0, 0}, {"1,5", 1, 0}};
  for (const auto& c : cases) {
    Value v = call("VAL", {T(c.text)});
    EXPECT_EQ(v.asNumber(), c.value) << c.text;
    EXPECT_EQ(v.decimals(), c.decimals) << c.text;
  }
  // The decimals VAL records carry into STR, so "12.34" prints back with both decimals.
  EXPECT_EQ(call("STR", {call("VAL", {T("12.34")})}).textCopy().find("12.34") != std::string::npos, true);
}

// "@Z" blanks a zero, "@E" swaps the separators, and "@R" inserts literal characters into both
// numbers and text. "!" uppercases, "@(" wraps negatives in parentheses, and "@B" aligns left.
// 1e12 has 13 digits, more than the 11 integer places, so all 17 places fill with stars. On a
// date, "@E" and "@D" both give 14/12/2026 here.
TEST_F(StdNumber, Transform) {
  struct Case {
    Value v;
    const char* picture;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {N(1234.5), "@ZE 99,999,999,999.99", "         1.234,50"},
      {N(0), "@ZE 99,999,999,999.99", "                 "},
      {N(-1234567.891), "@ZE 99,999,999,999.99", "    -1.234.567,89"},
      {N(1e12), "@ZE 99,999,999,999.99", "*****************"},
      {N(5.75 * 0.22), "@E 999.99", "  1,27"},
      {T("abc\xe0"), "@!", "ABC\xc0"},
      {N(2023), "@R /9999", "/2023"},
      {T("2023"), "@R /9999", "/2023"},
      {T("ab12"), "@R !!-99", "AB-12"},
      {Value::logical(true), "Y", "Y"},
      {Value::logical(false), "L", "F"},
      {Value::date(Date::fromYmd(2026, 12, 14)), "@E", "14/12/2026"},
      {Value::date(Date::fromYmd(2026, 12, 14)), "@D", "14/12/2026"},
      {N(-5), "@( 999", " (5)"},
      {N(12), "@B 9999", "12  "},
  };
  for (const auto& c : cases) EXPECT_EQ(call("TRANSFORM", {c.v, T(c.picture)}).textCopy(), c.expected) << c.picture;
}

// INT truncates toward zero, so -7.9 gives -7. ABS keeps the decimal count. MOD takes the sign of
// the divisor: -1 mod 3 is 2 and 1 mod -3 is -2. 0.3 mod 0.1 must be exactly 0, although fmod on
// those doubles gives nearly 0.1. MIN and MAX also compare dates.
TEST_F(StdNumber, IntModMinMax) {
  EXPECT_EQ(call("INT", {N(7.9)}).asNumber(), 7);
  EXPECT_EQ(call("INT", {N(-7.9)}).asNumber(), -7);
  EXPECT_EQ(call("ABS", {N(-2.5, 6, 1)}).asNumber(), 2.5);
  EXPECT_EQ(call("ABS", {N(-2.5, 6, 1)}).decimals(), 1);
  struct Case {
    double x, y, expected;
  } mods[] = {{7, 3, 1}, {-1, 3, 2}, {1, -3, -2}, {5.5, 2, 1.5}, {0.3, 0.1, 0}, {2024, 100, 24}, {6, 3, 0}};
  for (const auto& c : mods) EXPECT_EQ(call("MOD", {N(c.x), N(c.y)}).asNumber(), c.expected) << c.x << "%" << c.y;
  EXPECT_EQ(call("MIN", {N(3), N(2)}).asNumber(), 2);
  EXPECT_EQ(call("MAX", {N(3), N(2)}).asNumber(), 3);
  Date d1 = Date::fromYmd(2024, 1, 1), d2 = Date::fromYmd(2025, 1, 1);
  EXPECT_EQ(call("MAX", {Value::date(d1), Value::date(d2)}).asDate(), d2);
  EXPECT_EQ(call("MIN", {Value::date(d1), Value::date(d2)}).asDate(), d1);
}

// The handler records genCode and returns 0, so each faulty call returns instead of unwinding.
// code is reset before each call so that an earlier code cannot satisfy the next check. Wrong
// types in MIN, ROUND and TRANSFORM raise kArg.
TEST_F(StdNumber, ModByZeroRaisesZeroDivisor) {
  int code = 0;
  Runtime::HandlerScope scope(rt_, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    code = e.genCode;
    return Value::integer(0);
  });
  EXPECT_EQ(call("MOD", {N(5), N(0)}).asNumber(), 0);
  EXPECT_EQ(code, eg::kZeroDiv);
  code = 0;
  call("MIN", {N(1), T("a")});
  EXPECT_EQ(code, eg::kArg);
  code = 0;
  call("ROUND", {T("1"), N(2)});
  EXPECT_EQ(code, eg::kArg);
  code = 0;
  call("TRANSFORM", {N(1), N(2)});
  EXPECT_EQ(code, eg::kArg);
}

// EMPTY is true for nil, zero, text of only spaces, tabs, CR and LF, false, the blank date and a
// zero-length array. It is false for 0.01, for text with any other character and for an array of
// one element.
TEST_F(StdNumber, Empty) {
  struct Case {
    Value v;
    bool empty;
  };
  const std::vector<Case> cases = {
      {Value(), true},
      {N(0), true},
      {N(0.01), false},
      {T(" \t\r\n"), true},
      {T(" a"), false},
      {Value::logical(false), true},
      {Value::date(Date()), true},
      {Value::newArray(0), true},
      {Value::newArray(1), false},
  };
  // A failing case is reported by its index in cases.
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(call("EMPTY", {cases[i].v}).asLogical(), cases[i].empty) << i;
}

}  // namespace
}  // namespace kob::number_test
