// Tests of the text functions of the standard library, called by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/lang/stdlib.h"
#include "std_fixture.h"

namespace kob::text_test {
namespace {

// text() copies the result of call into a std::string, so the cases compare against plain
// literals.
class StdText : public testing::StdLibTest {
 protected:
  std::string text(std::string_view name, std::vector<Value> args) { return call(name, std::move(args)).textCopy(); }
};

Value T(std::string_view s) { return Value::text(s); }
Value N(double n) { return Value::number(n); }

// SUBSTR counts from 1, and a negative start counts from the end: -2 in "abcdef" starts at "e". A
// start before the beginning clamps to the first character, and 0 acts like 1. A start past the
// end gives "", a negative length gives "", and a length past the end stops at the end. LEFT and
// RIGHT give "" for 0 or negative counts and the whole text for counts past its length.
TEST_F(StdText, SubStrLeftRight) {
  struct Case {
    const char* fn;
    std::vector<Value> args;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"SUBSTR", {T("abcdef"), N(2), N(3)}, "bcd"},
      {"SUBSTR", {T("abcdef"), N(4)}, "def"},
      {"SUBSTR", {T("abcdef"), N(-2)}, "ef"},
      {"SUBSTR", {T("abcdef"), N(-2), N(1)}, "e"},
      {"SUBSTR", {T("abc"), N(-5)}, "abc"},
      {"SUBSTR", {T("abc"), N(0), N(2)}, "ab"},
      {"SUBSTR", {T("abc"), N(7)}, ""},
      {"SUBSTR", {T("abc"), N(2), N(-1)}, ""},
      {"SUBSTR", {T("abc"), N(2), N(99)}, "bc"},
      {"LEFT", {T("abc"), N(0)}, ""},
      {"LEFT", {T("abc"), N(-3)}, ""},
      {"LEFT", {T("abc"), N(2)}, "ab"},
      {"LEFT", {T("abc"), N(9)}, "abc"},
      {"RIGHT", {T("abc"), N(2)}, "bc"},
      {"RIGHT", {T("abc"), N(9)}, "abc"},
      {"RIGHT", {T("abc"), N(0)}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.fn, c.args), c.expected) << c.fn;
}

// Text is a counted byte string, so NUL and \x1a are ordinary characters for LEN, SUBSTR, AT,
// UPPER, STRTRAN, REPLICATE, ASC and CHR. withNul holds 5 bytes: a, NUL, b, \x1a, c.
TEST_F(StdText, BinarySafe) {
  // The explicit length 5 keeps the NUL, which a plain C-string constructor would stop at. The
  // literal is split so that the "c" after \x1a is not read as a further hex digit of the escape.
  std::string withNul(
      "a\0b\x1a"
      "c",
      5);
  EXPECT_EQ(call("LEN", {T(withNul)}).asNumber(), 5);
  EXPECT_EQ(text("SUBSTR", {T(withNul), N(2), N(3)}), std::string("\0b\x1a", 3));
  // AT is 1-based, so the NUL, the second byte, is found at 2.
  EXPECT_EQ(call("AT", {T(std::string("\0", 1)), T(withNul)}).asNumber(), 2);
  EXPECT_EQ(text("UPPER", {T(withNul)}), std::string("A\0B\x1a"
                                                     "C",
                                                     5));
  EXPECT_EQ(text("STRTRAN", {T(withNul), T(std::string("\0", 1)), T("-")}),
            "a-b\x1a"
            "c");
  EXPECT_EQ(text("REPLICATE", {T(std::string("\0", 1)), N(3)}), std::string(3, '\0'));
  EXPECT_EQ(call("ASC", {T(std::string("\0", 1))}).asNumber(), 0);
  EXPECT_EQ(text("CHR", {N(0)}), std::string("\0", 1));
}

// UPPER and LOWER also pair bytes above 127, and \xd7 stays unchanged. ISALPHA, ISUPPER, ISLOWER
// and ISDIGIT look only at the first character, so "1a" is a digit and not alpha. Empty text is
// not a digit.
TEST_F(StdText, CaseIsWindows1252Aware) {
  EXPECT_EQ(text("UPPER", {T("perch\xe9 citt\xe0 \x9a")}), "PERCH\xc9 CITT\xc0 \x8a");
  EXPECT_EQ(text("LOWER", {T("\xc0\xc8\xcc\xd2\xd9 ABC \xd7")}), "\xe0\xe8\xec\xf2\xf9 abc \xd7");
  EXPECT_TRUE(call("ISALPHA", {T("\xe0x")}).asLogical());
  EXPECT_TRUE(call("ISUPPER", {T("\xc0")}).asLogical());
  EXPECT_TRUE(call("ISLOWER", {T("\xe0")}).asLogical());
  EXPECT_FALSE(call("ISALPHA", {T("1a")}).asLogical());
  EXPECT_TRUE(call("ISDIGIT", {T("1a")}).asLogical());
  EXPECT_FALSE(call("ISDIGIT", {T("")}).asLogical());
}

// TRIM acts like RTRIM: both strip only trailing spaces, so the tab stays. PADL, PADR and PADC cut
// longer text to its first characters, so "abcdef" in 3 is "abc". PADC puts the odd space on the
// right: 5 - 2 = 3, one on the left and two on the right. Non-text values are converted first: 12
// becomes "12" and true becomes "T". Zero or negative counts give "". REPLICATE of "" 1e18 times
// gives "" with no overflow error.
TEST_F(StdText, TrimsAndPads) {
  struct Case {
    const char* fn;
    std::vector<Value> args;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"TRIM", {T("  ab  ")}, "  ab"},
      {"RTRIM", {T("ab\t ")}, "ab\t"},
      {"LTRIM", {T("  ab  ")}, "ab  "},
      {"ALLTRIM", {T("  ab  ")}, "ab"},
      {"ALLTRIM", {T("    ")}, ""},
      {"PADR", {T("ab"), N(4)}, "ab  "},
      {"PADL", {T("ab"), N(4)}, "  ab"},
      {"PADC", {T("ab"), N(5)}, " ab  "},
      {"PADL", {T("abcdef"), N(3)}, "abc"},
      {"PADR", {T("abcdef"), N(3)}, "abc"},
      {"PADC", {T("abcdef"), N(3)}, "abc"},
      {"PADL", {T("7"), N(3), T("0")}, "007"},
      {"PADR", {T("ab"), N(0)}, ""},
      {"PADR", {T("ab"), N(-2)}, ""},
      {"PADL", {N(12), N(5)}, "   12"},
      {"PADR", {Value::logical(true), N(2)}, "T "},
      {"SPACE", {N(3)}, "   "},
      {"SPACE", {N(-1)}, ""},
      {"REPLICATE", {T("ab"), N(3)}, "ababab"},
      {"REPLICATE", {T("ab"), N(0)}, ""},
      {"REPLICATE", {T(""), N(1e18)}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.fn, c.args), c.expected) << c.fn << " " << c.expected;
}

// AT and RAT are 1-based and give 0 when nothing is found or the search text is empty.
TEST_F(StdText, SearchAndReplace) {
  EXPECT_EQ(call("AT", {T("b"), T("abcb")}).asNumber(), 2);
  EXPECT_EQ(call("RAT", {T("b"), T("abcb")}).asNumber(), 4);
  EXPECT_EQ(call("AT", {T("z"), T("abc")}).asNumber(), 0);
  EXPECT_EQ(call("AT", {T(""), T("abc")}).asNumber(), 0);
  struct Case {
    std::vector<Value> args;
    const char* expected;
  };
  // STRTRAN without a replacement deletes, and an empty search text leaves the text as it is. The
  // fourth argument is the first occurrence to replace and the fifth is how many to replace.
  // Matches do not overlap, so "aa" in "aaa" gives "ba".
  const std::vector<Case> cases = {
      {{T("a.b.c"), T(".")}, "abc"},
      {{T("a.b.c"), T("."), T("--")}, "a--b--c"},
      {{T(""), T("x"), T("y")}, ""},
      {{T("abc"), T(""), T("y")}, "abc"},
      {{T("xxxx"), T("x"), T("y"), N(2)}, "xyyy"},
      {{T("xxxx"), T("x"), T("y"), N(2), N(1)}, "xyxx"},
      {{T("aaa"), T("aa"), T("b")}, "ba"},
  };
  for (const auto& c : cases) EXPECT_EQ(text("STRTRAN", c.args), c.expected) << c.expected;
  // STUFF(text, start, delete, insert): a start past the end appends, and a delete past the end
  // removes the rest. A start of 0 inserts before the first character.
  EXPECT_EQ(text("STUFF", {T("abcdef"), N(2), N(3), T("XY")}), "aXYef");
  EXPECT_EQ(text("STUFF", {T("abc"), N(9), N(3), T("XY")}), "abcXY");
  EXPECT_EQ(text("STUFF", {T("abc"), N(2), N(99), T("")}), "a");
  EXPECT_EQ(text("STUFF", {T("abc"), N(0), N(0), T("Z")}), "Zabc");
}

// CHR takes the code modulo 256, so 256 + 66 gives "B". ASC of "" is 0. DESCEND on text reverses
// the order, so "AB" sorts after "AC", and applying it twice gives the text back. DESCEND on a
// number negates it. HARDCR turns byte \x8d into \r.
TEST_F(StdText, CharactersAndDescend) {
  EXPECT_EQ(text("CHR", {N(65)}), "A");
  EXPECT_EQ(text("CHR", {N(256 + 66)}), "B");
  EXPECT_EQ(text("CHR", {N(224)}), "\xe0");
  EXPECT_EQ(call("ASC", {T("\xe0")}).asNumber(), 224);
  EXPECT_EQ(call("ASC", {T("")}).asNumber(), 0);
  std::string a = text("DESCEND", {T("AB")}), b = text("DESCEND", {T("AC")});
  EXPECT_GT(a, b);
  EXPECT_EQ(text("DESCEND", {T(a)}), "AB");
  EXPECT_EQ(call("DESCEND", {N(5)}).asNumber(), -5);
  EXPECT_EQ(text("HARDCR", {T("a\x8d\nb")}), "a\r\nb");
}

// Each case passes a wrong type. The handler collects every error and returns "subst", which the
// call then gives back. Each error must be the BASE argument error named after the function, with
// a subCode in [1000, 3000) and as many args as were passed.
TEST_F(StdText, WrongArgumentsRaiseTheArgumentError) {
  std::vector<Ref<ErrorObject>> seen;
  Runtime::HandlerScope scope(rt_, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    seen.push_back(Ref<ErrorObject>(&e));
    return Value::text("subst");
  });
  struct Case {
    const char* fn;
    std::vector<Value> args;
  };
  const std::vector<Case> cases = {
      {"LEN", {N(3)}},
      {"LEFT", {N(1), N(1)}},
      {"SUBSTR", {T("a"), T("1")}},
      {"UPPER", {Value()}},
      {"PADR", {Value(), N(2)}},
      {"STRTRAN", {T("a"), N(1)}},
      {"CHR", {T("a")}},
      {"SPACE", {T("3")}},
      {"AT", {T("a"), N(1)}},
      {"STUFF", {T("a"), N(1), N(1), N(1)}},
      {"ALLTRIM", {Value::date(Date())}},
  };
  for (const auto& c : cases) {
    seen.clear();
    Value r = call(c.fn, c.args);
    // ASSERT ends the test when the count is wrong, so seen[0] is never read from an empty vector.
    ASSERT_EQ(seen.size(), 1u) << c.fn;
    EXPECT_EQ(seen[0]->genCode, eg::kArg);
    EXPECT_EQ(seen[0]->subsystem, "BASE");
    EXPECT_EQ(seen[0]->description, "Argument error");
    EXPECT_EQ(seen[0]->operation, c.fn);
    EXPECT_GE(seen[0]->subCode, 1000);
    EXPECT_LT(seen[0]->subCode, 3000);
    ASSERT_EQ(seen[0]->args.size(), c.args.size());
    EXPECT_EQ(r.asText(), "subst");
  }
}

// With no handler installed, the error leaves call as an ErrorUnwind exception.
TEST_F(StdText, ErrorWithoutHandlerUnwinds) { EXPECT_THROW(call("LEFT", {N(1), N(1)}), ErrorUnwind); }

// 1e12 copies of 3 bytes, and 1e300 spaces, both raise kStrOverflow; the handler returns empty
// text. code is reset between the two calls so each check sees only its own error.
TEST_F(StdText, HugeCountsRaiseStringOverflow) {
  int code = 0;
  Runtime::HandlerScope scope(rt_, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    code = e.genCode;
    return Value::text("");
  });
  call("REPLICATE", {T("abc"), N(1e12)});
  EXPECT_EQ(code, eg::kStrOverflow);
  code = 0;
  call("SPACE", {N(1e300)});
  EXPECT_EQ(code, eg::kStrOverflow);
}

}  // namespace
}  // namespace kob::text_test
