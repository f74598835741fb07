// The typed readers of named variables: the visible variable read by type,
// another type or no variable at all read blank.
#include <gtest/gtest.h>

#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob {
namespace {

// gtest builds a fresh fixture, and so a fresh Runtime, for each test. vars is declared after rt
// because members are initialized in declaration order, and vars is bound to rt's Variables
// service.
class VariableReaders : public ::testing::Test {
 protected:
  Runtime rt;
  Variables& vars = rt.service<Variables>();
};

// Names match regardless of case: "mText" finds MTEXT. Trailing spaces stay in the text read back.
TEST_F(VariableReaders, EachTypeReadsAsHeldInAnyCase) {
  vars.setPublic("MTEXT", Value::text("abc "));
  vars.setPublic("MNUM", Value::number(12.5));
  vars.setPublic("MDATE", Value::date(Date::fromYmd(2026, 3, 2)));
  vars.setPublic("MFLAG", Value::logical(true));
  EXPECT_EQ(vars.text("mText"), "abc ");
  EXPECT_DOUBLE_EQ(vars.number("mnum"), 12.5);
  EXPECT_EQ(vars.date("MDate"), Date::fromYmd(2026, 3, 2));
  EXPECT_TRUE(vars.logical("mflag"));
  EXPECT_TRUE(vars.value("MNUM").isNumber());
}

// A typed reader used on a variable of another type, or on an unknown name, gives the blank of its
// own type: "", 0, an empty date or false. value() of an unknown name is nil.
TEST_F(VariableReaders, AnotherTypeOrNoVariableReadsBlank) {
  vars.setPublic("MNUM", Value::number(12.5));
  vars.setPublic("MTEXT", Value::text("T"));
  EXPECT_EQ(vars.text("MNUM"), "");
  EXPECT_DOUBLE_EQ(vars.number("MTEXT"), 0);
  EXPECT_TRUE(vars.date("MNUM").empty());
  EXPECT_FALSE(vars.logical("MTEXT"));
  EXPECT_TRUE(vars.value("NONE").isNil());
  EXPECT_EQ(vars.text("NONE"), "");
  EXPECT_DOUBLE_EQ(vars.number("NONE"), 0);
  EXPECT_TRUE(vars.date("NONE").empty());
  EXPECT_FALSE(vars.logical("NONE"));
}

// While the PrivateScope lives, its MCODE hides the public one. Once the scope ends at the closing
// brace, the public value is read again.
TEST_F(VariableReaders, ThePrivateHidingThePublicIsRead) {
  vars.setPublic("MCODE", Value::text("public"));
  {
    PrivateScope scope(rt);
    scope.declare("MCODE", Value::text("private"));
    EXPECT_EQ(vars.text("MCODE"), "private");
  }
  EXPECT_EQ(vars.text("MCODE"), "public");
}

}  // namespace
}  // namespace kob
