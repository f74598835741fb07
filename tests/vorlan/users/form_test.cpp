// The login form on the headless console, through GETUSER and CHANGEUSER.
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "users_fixture.h"

namespace kob::users::test {
namespace {

class FormTest : public UsersTest {
 protected:
  FormTest() {
    UserTable t = users();
    ensureBuiltins(rt, t);
    addUser("001", "MARIO", 0);
    addUser("002", "ROSSI", 0, ' ', "segreto");
  }
};

TEST_F(FormTest, PasswordTypedMaskedAndChecked) {
  state().setAccount("rossi");
  backend->key(key::kEnter);  // to the password
  backend->text("altra");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the message of the refusal
  backend->key(key::kEnter);
  backend->text("segreto");
  backend->key(key::kF10);
  EXPECT_TRUE(ok("GETUSER"));
  EXPECT_EQ(state().code(), "002");
  EXPECT_TRUE(sawText("Username:"));
  EXPECT_TRUE(sawText("ROSSI"));
  EXPECT_TRUE(sawText("Password utente errata."));
  EXPECT_TRUE(sawText("ERRORE DI AUTENTICAZIONE"));
  EXPECT_FALSE(sawText("SEGRETO"));
  EXPECT_FALSE(sawText("segreto"));
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

TEST_F(FormTest, ChangeUserShowsTheForm) {
  EXPECT_TRUE(ok("GETUSER"));
  EXPECT_EQ(waits(), 0);
  EXPECT_EQ(state().code(), "001");
  backend->text("admin");
  backend->key(key::kEnter);
  backend->text("kobadmin");
  backend->key(key::kF10);
  EXPECT_TRUE(ok("CHANGEUSER"));
  EXPECT_EQ(state().code(), "999");
  EXPECT_EQ(field("001", "FILLER")[0], ' ');
  EXPECT_EQ(field("999", "FILLER")[0], '*');
}

TEST_F(FormTest, EscapeWithoutAUserEnds) {
  state().setAccount("nessuno");
  backend->key('n');          // no new user for the account
  backend->key(key::kEsc);    // the form
  EXPECT_FALSE(ok("GETUSER"));
  EXPECT_TRUE(state().quitRequested());
  EXPECT_TRUE(areas().openAreas().empty());
}

}  // namespace
}  // namespace kob::users::test

namespace kob::users::test {
namespace {

TEST_F(FormTest, AloneOnlyWithoutOthersLoggedIn) {
  state().setCode(rt, "001");
  EXPECT_TRUE(ok("IAMALONE"));
  EXPECT_TRUE(areas().openAreas().empty());
  EXPECT_EQ(waits(), 0);
  {
    UserTable t = users();
    ASSERT_TRUE(t.seekCode("002"));
    UserRecord r = t.current();
    r.filler[0] = '*';
    ASSERT_TRUE(t.rewrite(r));
    ASSERT_TRUE(t.seekCode("001"));
    r = t.current();
    r.filler[0] = '*';
    ASSERT_TRUE(t.rewrite(r));
    areas().closeAll();
  }
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("IAMALONE"));
  EXPECT_TRUE(sawText("ROSSI"));
  EXPECT_TRUE(sawText("risultano attivi."));
  EXPECT_FALSE(sawText("MARIO"));
  EXPECT_TRUE(areas().openAreas().empty());
}

TEST_F(FormTest, AloneFailsWhileAnotherWorkstationHoldsTheTable) {
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe")}));
  dbf::WorkArea* other = areas().use(file("tab001"), "ALTRO", false, false);
  ASSERT_NE(other, nullptr);
  areas().close(areas().find("tabe")->number());
  areas().close(areas().find("semnet")->number());
  backend->key(key::kEsc);    // the table held by another user
  backend->key(key::kEnter);  // the refusal
  EXPECT_FALSE(ok("IAMALONE"));
  EXPECT_TRUE(sawText("Test utente non riuscito"));
  EXPECT_TRUE(areas().openAreas().empty());
}

}  // namespace
}  // namespace kob::users::test
