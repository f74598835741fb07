// The standard library seen from expression texts, through the compiler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"

namespace kob {
namespace {

// The fixture registers both the language functions and the standard library; evaluate compiles
// the text and runs it.
class StdExpr : public ::testing::Test {
 protected:
  StdExpr() {
    registerLanguageFunctions(rt_);
    registerStandardLibrary(rt_);
  }
  std::string text(std::string_view expr) { return evaluate(rt_, expr).textCopy(); }
  double number(std::string_view expr) { return evaluate(rt_, expr).asNumber(); }
  Runtime rt_;
};

TEST_F(StdExpr, TextResults) {
  // 5.75 * 0.22 = 1.265 rounds to 1.27, and 1.005 also rounds up to 1.01. In @ZE, Z blanks a zero
  // and E swaps the separators, giving 1.234,50. SubStr with -3 starts 3 characters from the end,
  // giving "de".
  struct Case {
    const char* expr;
    const char* expected;
  } cases[] = {
      {"Str(Round(5.75*0.22,2),6,2)", "  1.27"},
      {"Str(1.005,6,2)", "  1.01"},
      {"Transform(1234.5, '@ZE 99,999,999,999.99')", "         1.234,50"},
      {"Transform(0, '@ZE 99,999,999,999.99')", "                 "},
      {"Transform('abc', '@!')", "ABC"},
      {"Transform(2023, '@R /9999')", "/2023"},
      {"SubStr('abcdef', -3, 2)", "de"},
      {"Left('abc', 0) + '|'", "|"},
      {"PadL('abcdef', 3)", "abc"},
      {"StrTran('', 'a', 'b') + '|'", "|"},
      {"AllTrim(Str(Len({1,2,3})))", "3"},
      {"DToS(SToD('20240229') + 1)", "20240301"},
      {"Upper('citt\xe0')", "CITT\xc0"},
      {"Str(Month(SToD('20261214')),2)+'x'", "12x"},
      {"StrZero(Year(SToD('20261214')) % 100, 2)", "26"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.expr), c.expected) << c.expr;
}

TEST_F(StdExpr, ArraysWithBlocks) {
  EXPECT_EQ(number("AScan({5,6,7}, {|x| x > 5})"), 2);
  EXPECT_EQ(number("AScan({5,6,7}, 7)"), 3);
  // ASort returns the array it sorted, so [1] reads the largest item, 3.
  EXPECT_EQ(number("ASort({3,1,2},,, {|x,y| x > y})[1]"), 3);
  // ADel and AIns keep the length at 3.
  EXPECT_EQ(number("Len(ADel({1,2,3}, 1))"), 3);
  EXPECT_EQ(number("Len(AIns({1,2,3}, 1))"), 3);
  EXPECT_EQ(text("ATail(ASort({'b','a','c'}))"), "c");
}

TEST_F(StdExpr, CtodUnderEpoch) {
  rt_.settings().epoch = 1927;
  // Under epoch 1927, year 26 falls in 2026 and year 27 in 1927.
  EXPECT_EQ(text("DToS(CToD('15/03/26'))"), "20260315");
  EXPECT_EQ(text("DToS(CToD('15/03/27'))"), "19270315");
}

TEST_F(StdExpr, ArgumentErrorCarriesTheFunction) {
  try {
    evaluate(rt_, "Left(1, 2)");
    FAIL() << "no error";
  } catch (const ErrorUnwind& u) {
    // Left given a number raises kArg, and the error records the function as "LEFT" along with
    // both of its arguments.
    EXPECT_EQ(u.error()->genCode, eg::kArg);
    EXPECT_EQ(u.error()->operation, "LEFT");
    EXPECT_EQ(u.error()->args.size(), 2u);
  }
}

}  // namespace
}  // namespace kob
