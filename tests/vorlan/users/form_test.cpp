// The login form "getute" on the headless console, through GETUSER and CHANGEUSER.
#include <gtest/gtest.h>

#include <functional>

#include "platform/console/keys.h"
#include "platform/lang/program_exit.h"
#include "platform/lang/variables.h"
#include "users_fixture.h"
#include "vorlan/users/login_attempt.h"
#include "vorlan/users/login_lock.h"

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

// Runs a registered function that must end the run with exit code 0.
void expectProgramExit(const std::function<void()>& f) {
  try {
    f();
    ADD_FAILURE() << "the run goes on";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code(), 0);
  }
}

TEST_F(FormTest, PasswordTypedMaskedAndChecked) {
  state().setAccount("rossi");
  backend->key(key::kEnter);  // to the password
  backend->text("altra");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the message of the refusal; the cursor stays
  backend->keys({key::kHome, key::ctrlLetter('Y')});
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
  backend->key(key::kEnter);  // the notice of the shipped settings
  EXPECT_TRUE(ok("CHANGEUSER"));
  EXPECT_EQ(state().code(), "999");
  EXPECT_EQ(field("001", "FILLER")[0], ' ');
  EXPECT_EQ(field("999", "FILLER")[0], '*');
}

TEST_F(FormTest, EscapeWithoutAUserEnds) {
  state().setAccount("nessuno");
  backend->key('n');          // no new user for the account
  backend->key(key::kEsc);    // the form
  expectProgramExit([&] { call("GETUSER"); });
  EXPECT_TRUE(state().quitRequested());
  EXPECT_TRUE(areas().openAreas().empty());
}

TEST_F(FormTest, IsAUserChecksTheFormsPairAndPlacesTheTable) {
  const CredentialCase cases[] = {
      {"rossi", "segreto", true, "002", ""},
      {"ROSSI", "altra", false, "", "Password utente errata."},
      {"", "segreto", false, "", "Valore errato o non ammesso"},
      {"mario", "", true, "001", ""},
  };
  PrivateScope scope(rt);
  Value& form = scope.declare("GETUTE", Value::newArray(2));
  Value& var = scope.declare("_VAR");
  UserTable t = users();
  for (const CredentialCase& c : cases) {
    backend->snapshots.clear();
    form.asArray()->items[0] = txt(c.name);
    var = txt(c.password);
    if (!c.ok) backend->key(key::kEnter);
    EXPECT_EQ(ok("ISAUSER"), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(t.currentCode(), c.code) << c.name;
      EXPECT_EQ(waits(), 0) << c.name;
    } else {
      EXPECT_TRUE(sawText(c.message)) << c.name;
    }
  }
  // The accepted pair checked again in the same form (F10 after the
  // field's own check) stays accepted without a second look-up.
  state().setAccount("altro");
  backend->snapshots.clear();
  EXPECT_TRUE(ok("ISAUSER"));
  EXPECT_EQ(waits(), 0);
  rt.service<LoginAttempt>().clear();
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("ISAUSER"));
  EXPECT_TRUE(sawText("Utenza senza password e collegata all'utente del sistema operativo."));
}

TEST_F(FormTest, LeavingAtLoginEndsTheRun) {
  // Esc on the form, then Yes to the question: the account has a password.
  state().setAccount("rossi");
  backend->key(key::kEsc);
  backend->text("s");
  expectProgramExit([&] { call("GETUSER"); });
  EXPECT_TRUE(sawText("Confermi l'uscita dal programma?"));
  EXPECT_EQ(state().code(), "");
  // A user change left the same way: nobody goes on working.
  state().setAccount("mario");
  EXPECT_TRUE(ok("GETUSER"));
  EXPECT_EQ(state().code(), "001");
  backend->key(key::kEsc);
  backend->text("s");
  expectProgramExit([&] { call("CHANGEUSER"); });
  EXPECT_EQ(state().code(), "");
  EXPECT_TRUE(areas().openAreas().empty());
  EXPECT_EQ(field("001", "FILLER")[0], ' ');
}

TEST_F(FormTest, RefusingTheSecondWorkstationEndsTheRun) {
  LoginLock elsewhere(rt);  // the program of the other workstation still runs
  {
    UserTable t = users();
    ASSERT_TRUE(t.seekCode("002"));
    UserRecord r = t.current();
    r.filler[0] = '*';
    ASSERT_TRUE(t.rewrite(r));
    elsewhere.hold(t.tablePath(), "002");
  }
  backend->key(key::kEsc);  // "Accedi comunque?"
  expectProgramExit([&] { call("LOGIN"); });
  EXPECT_TRUE(sawText("Accedi comunque?"));
  EXPECT_TRUE(areas().openAreas().empty());
  // Confirmed: the login goes on.
  UserTable t = users();
  ASSERT_TRUE(t.seekCode("002"));
  backend->key(key::kEnter);
  EXPECT_TRUE(ok("LOGIN"));
  EXPECT_EQ(state().code(), "002");
}

TEST_F(FormTest, UsersTableHeldElsewhereLogsNobodyIn) {
  EXPECT_TRUE(ok("GETUSER"));
  EXPECT_EQ(state().code(), "001");
  areas().closeAll();
  ASSERT_NE(areas().use(file("tab001"), "ALTRO", true, false), nullptr);
  backend->key(key::kEsc);    // the table held by another user
  EXPECT_FALSE(ok("GETUSER", {yes(true)}));
  EXPECT_TRUE(sawText("bloccato da un altro utente"));
  EXPECT_FALSE(state().quitRequested());
  EXPECT_EQ(state().code(), "");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

TEST_F(FormTest, BuiltinUserCreatedFromTheForm) {
  // The name is new: the form's check creates the user and accepts it; F10
  // checks the same pair again and keeps it.
  rt.settings().others["BUILTINUSER"] = Value::text("TECNICOX");
  state().setAccount("nessuno");
  backend->text("n");  // no user for the account
  backend->keys({key::kHome, key::ctrlLetter('Y')});
  backend->text("tecnicox");
  backend->key(key::kEnter);
  backend->key(key::kEnter);  // blank password
  backend->text("s");         // "Creare nuovo utente?"
  backend->key(key::kF10);
  // It holds every right: its first login sets its password.
  backend->text("tec1");
  backend->key(key::kEnter);
  backend->text("tec1");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the notice of the shipped settings
  EXPECT_TRUE(ok("GETUSER"));
  EXPECT_EQ(state().code(), "003");
  EXPECT_EQ(backend->scriptLeft(), 0u);
  UserTable t = users();
  EXPECT_EQ(t.seekName("TECNICOX"), std::optional<std::string>("003"));
  EXPECT_EQ(t.current().rights, 0xFFFF);
  EXPECT_EQ(t.nextCode(), "004");  // one user created
  EXPECT_EQ(field("003", "DESCR").substr(22, 8), sealPassword(rt, "003", "TEC1"));
}

TEST_F(FormTest, ServiceCodeAndBlankNameThroughTheForm) {
  rt.settings().others["SERVICECODE"] = Value::logical(true);
  state().setAccount("rossi");
  backend->keys({key::kHome, key::ctrlLetter('Y')});
  backend->key(key::kF10);
  backend->key(key::kEnter);  // a name is needed
  backend->text("rossi");
  backend->key(key::kEnter);
  backend->text(serviceCode(rt, Date::today()));
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the notice of the shipped settings; no password to set
  EXPECT_TRUE(ok("GETUSER"));
  EXPECT_TRUE(sawText("Valore errato o non ammesso"));
  EXPECT_EQ(state().code(), "000");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

}  // namespace
}  // namespace kob::users::test

namespace kob::users::test {
namespace {

TEST_F(FormTest, AloneOnlyWithoutOthersLoggedIn) {
  state().setCode(rt, "001");
  std::string path;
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
    path = t.tablePath();
    areas().closeAll();
  }
  // A mark whose program no longer runs does not count.
  EXPECT_TRUE(ok("IAMALONE"));
  EXPECT_EQ(waits(), 0);
  LoginLock elsewhere(rt);
  elsewhere.hold(path, "002");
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
