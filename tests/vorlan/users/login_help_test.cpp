// The login form as a user who mistyped meets it: a refused password can be
// left upwards to correct the name, with one box for the refusal; and the
// help of the fields, shown when the mouse rests on one unless the user's
// help field is "N".
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "platform/lang/variables.h"
#include "users_fixture.h"
#include "vorlan/forms/engine/form_engine_tooltip.h"

namespace kob::users::test {
namespace {

class LoginHelpTest : public UsersTest {
 protected:
  LoginHelpTest() {
    UserTable t = users();
    ensureBuiltins(rt, t);
    addUser("002", "ROSSI", 0, ' ', "segreto");
    addUser("003", "VERDI", 0, ' ', "verde");
    addUser("004", "GIALLI", 0, ' ', "", 'N');
    addUser("005", "NERI", 0, ' ', "", ' ');
    areas().closeAll();
  }
};

TEST_F(LoginHelpTest, ARefusedPasswordIsLeftUpwardsToCorrectTheName) {
  state().setAccount("rossi");     // the form proposes ROSSI
  backend->key(key::kEnter);       // to the password
  backend->text("verde");          // Verdi's password
  backend->keys({key::kF10, key::kEnter});  // refused; Enter closes the one box
  backend->keys({key::kUp, key::ctrlLetter('Y')});  // back to the name, unchecked
  backend->text("verdi");
  backend->keys({key::kEnter, key::kF10});
  EXPECT_TRUE(ok("GETUSER"));
  EXPECT_EQ(state().code(), "003");
  int boxWaits = 0;  // waits for a key with a stop box on screen
  for (const Screen& s : backend->snapshots)
    for (int r = 0; r < s.rows(); ++r)
      if (s.rowText(r).find("(X) ") != std::string::npos) {
        ++boxWaits;
        break;
      }
  EXPECT_EQ(boxWaits, 1) << "one refusal, one box";
  EXPECT_TRUE(sawText("Password utente errata."));
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

struct HelpCase {
  const char* code;
  bool tooltip;
};

class HelpTooltipTest : public LoginHelpTest, public ::testing::WithParamInterface<HelpCase> {};

// After the login of the user, the mouse rests on the name field of a form
// that has a help line for it.
TEST_P(HelpTooltipTest, TheFieldHelpFollowsTheUsersHelpField) {
  const HelpCase& c = GetParam();
  rt.service<forms::FormHelp>().on = !c.tooltip;  // as an earlier user left it
  {
    UserTable t = users();
    ASSERT_TRUE(t.seekCode(c.code));
    ASSERT_TRUE(login(rt, t));
  }
  areas().closeAll();
  EXPECT_EQ(rt.service<forms::FormHelp>().on, c.tooltip);
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "getute");
  ASSERT_TRUE(form.has_value());
  PrivateScope scope(rt);
  scope.declare("CUTENOME", Value::text(std::string(20, ' ')));
  scope.declare("CUTEPWD", Value::text(std::string(8, ' ')));
  // The form sits at row 10, column 46; the name field at column 58.
  backend->mouse(key::kMouseMove, 10, 60);
  backend->key(key::kEsc);
  forms::dataEntry(rt, *form);
  ASSERT_GE(backend->snapshots.size(), 2u);
  const Screen& resting = backend->snapshots[1];
  EXPECT_EQ(resting.textCp1252(11, 58, 16) == "Nome dell'utente", c.tooltip) << resting.dumpText();
}

INSTANTIATE_TEST_SUITE_P(Users, HelpTooltipTest, ::testing::Values(HelpCase{"005", true}, HelpCase{"004", false}));

}  // namespace
}  // namespace kob::users::test
