// The utility functions inside expression texts, as forms and layouts use them.
#include <gtest/gtest.h>

#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/util/register.h"

namespace kob::util {
namespace {

class UtilInExpressions : public ::testing::Test {
 protected:
  // The language functions are registered before the utility ones so that these expressions can
  // mix the language's own built-ins with the utility calls; eval compiles and runs each text
  // against this one runtime.
  UtilInExpressions() {
    registerLanguageFunctions(rt_);
    registerUtilFunctions(rt_);
  }
  Value eval(std::string_view text) { return evaluate(rt_, text); }
  Runtime rt_;
};

TEST_F(UtilInExpressions, ChecksAndWords) {
  EXPECT_TRUE(eval("CTRLCF(\"RSSMRA85T10A562S\") .and. !CTRLCF(\"rssmra85t10a562s\")").asLogical());
  EXPECT_TRUE(eval("CtrlPiva(\"00000000000\")").asLogical());
  EXPECT_TRUE(eval("ctrliban(\"IT71Y4344194614023672459169\")").asLogical());
  EXPECT_FALSE(eval("VRL_ISEMAIL(\"\", .F.)").asLogical());
  EXPECT_EQ(eval("EUR2TEXT(1234.5)").asText(), "milleduecentotrentaquattro/50");
  // BASE2DEC("ZZ") is 35*36+35 = 1295; adding 1 gives 1296, which is 36 squared and so "100" in
  // base 36 at width 3.
  EXPECT_EQ(eval("DEC2BASE(BASE2DEC(\"ZZ\") + 1, 36, 3)").asText(), "100");
  EXPECT_EQ(eval("STREXPAND(\"ABC\", \"-\")").asText(), "A-B-C");
}

TEST_F(UtilInExpressions, ExecReturnsTheFirstValueAfterTheOthersRan) {
  PrivateScope scope(rt_);
  scope.declare("NTOT", Value::number(7));
  // EXEC gives 7 because its first argument is evaluated before the second one assigns 0; the next
  // check shows that the assignment still took effect.
  EXPECT_EQ(eval("EXEC(NTOT, NTOT := 0)").asNumber(), 7);
  EXPECT_EQ(eval("NTOT").asNumber(), 0);
}

}  // namespace
}  // namespace kob::util
