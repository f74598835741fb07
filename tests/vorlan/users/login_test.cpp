// Login cases, the rights test and the login and logout stamps.
#include <gtest/gtest.h>

#include <deque>

#include "platform/console/keys.h"
#include "platform/dbf/work_areas.h"
#include "users_fixture.h"
#include "vorlan/users/login_lock.h"

namespace kob::users::test {
namespace {

constexpr uint16_t kRight(int n) { return static_cast<uint16_t>(1u << (16 - n)); }

class LoginTest : public UsersTest {
 protected:
  LoginTest() {
    UserTable t = users();
    ensureBuiltins(rt, t);
    addUser("001", "MARIO", kRight(7));                         // the account's user, no password
    addUser("002", "ROSSI", kRight(2) | kRight(7), ' ', "segreto");
    addUser("003", "BIANCHI", 0xFFFF, 'N', "segreto");          // disabled
    addUser("004", "VERDI", kRight(1), ' ', "verdi");           // supervision
    addUser("005", "NERI", 0);                                  // no password, not the account
  }
  // A login form that answers from a list; Esc when the list is over.
  LoginPrompt scripted(std::deque<Credentials> answers) {
    return [this, answers](Runtime&, const std::string& name) mutable -> std::optional<Credentials> {
      shownWith = name;
      ++shown;
      if (answers.empty()) return std::nullopt;
      Credentials c = answers.front();
      answers.pop_front();
      return c;
    };
  }
  int shown = 0;
  std::string shownWith;
};

TEST_F(LoginTest, TypedCredentials) {
  const CredentialCase cases[] = {
      {"rossi", "segreto", true, "002", ""},
      {"ROSSI", "SEGRETO ", true, "002", ""},
      {"ROSSI", "sbagliata", false, "", "Password utente errata."},
      {"ROSSI", "", false, "", "Password utente errata."},
      {"BIANCHI", "segreto", false, "",
       "Utente disabilitato o non autorizzato. Accedere come amministratore per abilitare l'accesso."},
      {"MARIO", "", true, "001", ""},
      {"NERI", "", false, "",
       "Utenza senza password e collegata all'utente del sistema operativo. Accedere come amministratore per attribuire una password"},
      {"SUPERVISOR", "", true, "000", ""},  // accepted, then asked to set its first password
      {"ADMIN", "kobadmin", true, "999", ""},
      {"ADMIN", "segreto", false, "", "Password utente errata."},
  };
  UserTable t = users();
  for (const CredentialCase& c : cases) {
    LoginCheck r = checkLogin(rt, t, c.name, c.password);
    EXPECT_EQ(r.ok, c.ok) << c.name << "/" << c.password;
    EXPECT_EQ(r.code, c.code) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
  }
  EXPECT_EQ(waits(), 0);
}

TEST_F(LoginTest, ServiceCodeOnlyWhenAllowed) {
  UserTable t = users();
  EXPECT_EQ(serviceCode(rt, Date::today()), "");
  rt.settings().others["SERVICECODE"] = Value::logical(true);
  const std::string code = serviceCode(rt, Date::today());
  ASSERT_EQ(code.size(), 7u);
  EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_NE(code, serviceCode(rt, Date::fromYmd(2020, 1, 1)));
  LoginCheck r = checkLogin(rt, t, "ROSSI", code);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.code, "000");
  rt.settings().others["SERVICECODE"] = Value::logical(false);
  EXPECT_FALSE(checkLogin(rt, t, "ROSSI", code).ok);
}

TEST_F(LoginTest, UnknownNameCreatesADisabledUser) {
  UserTable t = users();
  backend->key('n');
  LoginCheck r = checkLogin(rt, t, "GIALLI", "pwd");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "L'utente non \xE8 stato creato. Accedere con un account autorizzato.");
  EXPECT_FALSE(t.seekName("GIALLI"));
  backend->key('s');
  r = checkLogin(rt, t, "GIALLI", "pwd");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Utente senza autorizzazioni. Accedere come amministratore per attribuire i diritti");
  ASSERT_EQ(t.seekName("GIALLI"), std::optional<std::string>("006"));
  EXPECT_TRUE(t.current().disabled());
  EXPECT_EQ(t.current().seal, sealPassword(rt, "006", "PWD"));
  // The built-in user, only when a setting names it.
  rt.settings().others["BUILTINUSER"] = Value::text("TECNICOX");
  backend->key('s');
  r = checkLogin(rt, t, "tecnicox", "");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.code, "007");
  ASSERT_TRUE(t.seekCode("007"));
  EXPECT_EQ(t.current().rights, 0xFFFF);
  EXPECT_FALSE(t.current().disabled());
}

TEST_F(LoginTest, Rights) {
  struct Case {
    const char* user;
    int right;
    bool expected;
  };
  const Case cases[] = {
      {"000", 0, true},  {"000", 16, true}, {"999", 0, false}, {"999", 16, true}, {"999", 1, true},
      {"002", 2, true},  {"002", 7, true},  {"002", 1, false}, {"002", 6, false}, {"002", 0, false},
      {"004", 1, true},  {"004", 9, true},  {"004", 16, true}, {"004", 0, false}, {"003", 7, true},
      {"", 7, false},
  };
  for (const Case& c : cases) {
    state().setCode(rt, c.user);
    EXPECT_EQ(okUte(rt, c.right, false), c.expected) << c.user << " " << c.right;
    EXPECT_EQ(ok("OKUTE", {num(c.right), yes(false)}), c.expected) << c.user << " " << c.right;
  }
  EXPECT_EQ(waits(), 0);
  state().setCode(rt, "002");
  backend->key(key::kEnter);
  EXPECT_FALSE(okUte(rt, 6));
  EXPECT_TRUE(sawText("Funzione non prevista per l'utente attivo"));
}

TEST_F(LoginTest, RightsTestKeepsAreaAndRecord) {
  UserTable t = users();
  ASSERT_TRUE(t.seekCode("004"));
  const uint32_t rec = t.area().recno();
  areas().select(0);
  const int free = areas().currentNumber();
  state().setCode(rt, "002");
  EXPECT_TRUE(okUte(rt, 2, false));
  EXPECT_EQ(areas().currentNumber(), free);
  EXPECT_EQ(t.area().recno(), rec);
}

TEST_F(LoginTest, LoginAndLogoutStamps) {
  UserTable t = users();
  addUser("006", "GIALLI", 0, ' ', "", 'N');
  ASSERT_TRUE(t.seekCode("006"));
  ASSERT_TRUE(login(rt, t));
  EXPECT_EQ(state().code(), "006");
  EXPECT_FALSE(state().help());
  std::string f = field("006", "FILLER");
  EXPECT_EQ(f[0], '*');
  EXPECT_EQ(f.substr(1, 8), Date::today().dtos());
  EXPECT_EQ(f[11], ':');
  EXPECT_EQ(f.substr(17, 16), std::string(16, ' '));
  EXPECT_EQ(f[33], 'N');
  const Screen& screen = rt.service<Console>().screen();
  EXPECT_EQ(screen.rowText(screen.rows() - 1).substr(static_cast<size_t>(screen.cols() - 28)),
            "              Utente: GIALLI");
  logout(rt);
  EXPECT_TRUE(areas().openAreas().empty());
  f = field("006", "FILLER");
  EXPECT_EQ(f[0], ' ');
  EXPECT_EQ(f.substr(1, 8), Date::today().dtos());
  EXPECT_EQ(f.substr(17, 8), Date::today().dtos());
  EXPECT_EQ(f[33], 'N');
  EXPECT_EQ(waits(), 0);
}

TEST_F(LoginTest, SecondWorkstationIsAsked) {
  struct Case {
    int key;
    bool result;
    bool quit;
  };
  const Case cases[] = {{key::kEnter, true, false}, {key::kEsc, false, true}};
  for (const Case& c : cases) {
    UserTable t = users();
    ASSERT_TRUE(t.seekCode("002"));
    UserRecord r = t.current();
    r.filler[0] = '*';
    ASSERT_TRUE(t.rewrite(r));
    LoginLock elsewhere(rt);  // the program of the other workstation still runs
    elsewhere.hold(t.tablePath(), "002");
    backend->key(c.key);
    EXPECT_EQ(login(rt, t), c.result);
    EXPECT_TRUE(sawText("Accedi comunque?"));
    EXPECT_EQ(state().quitRequested(), c.quit);
    logout(rt);
  }
}

TEST_F(LoginTest, AutomaticLoginOfTheAccount) {
  EXPECT_TRUE(getUser(rt, false, scripted({})));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(state().code(), "001");
  EXPECT_EQ(field("001", "FILLER")[0], '*');
  logout(rt);
  // Asked (a user change): the form is shown even without a password.
  EXPECT_TRUE(getUser(rt, true, scripted({{"ROSSI", "segreto"}})));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(shownWith, "MARIO");
  EXPECT_EQ(state().code(), "002");
  EXPECT_FALSE(state().quitRequested());
}

TEST_F(LoginTest, LeavingAtTheSecondWorkstationQuestionEndsTheRun) {
  LoginLock elsewhere(rt);
  {
    UserTable t = users();
    ASSERT_TRUE(t.seekCode("001"));
    UserRecord r = t.current();
    r.filler[0] = '*';
    ASSERT_TRUE(t.rewrite(r));
    elsewhere.hold(t.tablePath(), "001");
  }
  backend->key(key::kEsc);
  EXPECT_FALSE(getUser(rt, false, scripted({})));
  EXPECT_TRUE(state().quitRequested());
  EXPECT_TRUE(areas().openAreas().empty());
}

TEST_F(LoginTest, FormUntilAccepted) {
  state().setAccount("rossi");
  backend->key(key::kEnter);  // the message of the wrong password
  EXPECT_TRUE(getUser(rt, false, scripted({{"ROSSI", "altra"}, {"ROSSI", "segreto"}})));
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(sawText("Password utente errata."));
  EXPECT_EQ(state().code(), "002");
}

TEST_F(LoginTest, EscapeAsksBeforeLeaving) {
  state().setAccount("rossi");
  backend->key('n');  // stay
  backend->key('s');  // leave
  EXPECT_FALSE(getUser(rt, false, scripted({})));
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(sawText("Confermi l'uscita dal programma?"));
  EXPECT_TRUE(state().quitRequested());
  EXPECT_EQ(state().code(), "");
}

TEST_F(LoginTest, DisabledAccountGoesThroughTheForm) {
  state().setAccount("bianchi");
  EXPECT_FALSE(getUser(rt, false, scripted({})));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(state().quitRequested());
  EXPECT_EQ(waits(), 0);
}

TEST_F(LoginTest, UnknownAccountIsOfferedDisabled) {
  state().setAccount("gialli");
  backend->key('s');
  backend->key(key::kEnter);
  backend->key(key::kEnter);  // VERDI supervises: the notice of the shipped settings
  EXPECT_TRUE(getUser(rt, false, scripted({{"VERDI", "verdi"}})));
  EXPECT_TRUE(sawText("Occorre abilitare l'utente appena inserito"));
  EXPECT_EQ(state().code(), "004");
  UserTable t = users();
  ASSERT_EQ(t.seekName("GIALLI"), std::optional<std::string>("006"));
  EXPECT_TRUE(t.current().disabled());
  EXPECT_EQ(t.current().rights, 0);
}

}  // namespace
}  // namespace kob::users::test

namespace kob::users::test {
namespace {

// A first-password form that answers `typed` (nullopt: Esc) and counts its calls.
struct FirstPassword {
  std::optional<std::string> typed;
  int asked = 0;
  FirstPasswordPrompt prompt() {
    return [this](Runtime&, const std::string&) {
      ++asked;
      return typed;
    };
  }
};

// The supervisor, an account named like it and any user holding right 1
// never log in without a password: the form comes, and the first login sets
// the password; an ordinary user without one still starts under "/R:".
TEST_F(LoginTest, SupervisorsAlwaysGoThroughTheFormAndSetAPassword) {
  struct Case {
    const char* account;
    const char* launcherCode;  // nullptr: company selection (getUser)
    const char* code;          // the user that logs in
    const char* typedName;
    bool formShown;
  };
  const Case cases[] = {{"supervisor", nullptr, "000", "SUPERVISOR", true},
                        {"mario", "000", "000", "SUPERVISOR", true},
                        {"mario", "006", "006", "GRIGI", true},
                        {"grigi", nullptr, "006", "GRIGI", true},
                        {"mario", "005", "005", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " " + c.code);
    {
      UserTable t = users();
      if (!t.seekCode("006")) addUser("006", "GRIGI", kRight(1));  // supervision, no password yet
      for (const char* code : {"000", "006"}) {
        ASSERT_TRUE(t.seekCode(code));
        UserRecord r = t.current();
        r.seal = std::string(8, ' ');
        r.filler[0] = ' ';
        ASSERT_TRUE(t.rewrite(r));
      }
    }
    state().setAccount(c.account);
    shown = 0;
    FirstPassword first{std::string("NUOVA1")};
    backend->key(key::kEnter);  // the notice of the shipped settings, for a supervisor
    std::deque<Credentials> typed = {{c.typedName, "", ""}};
    const bool in = c.launcherCode ? launcherUser(rt, c.launcherCode, scripted(typed), first.prompt())
                                   : getUser(rt, false, scripted(typed), first.prompt());
    ASSERT_TRUE(in);
    EXPECT_EQ(state().code(), c.code);
    EXPECT_EQ(shown, c.formShown ? 1 : 0);
    EXPECT_EQ(first.asked, c.formShown ? 1 : 0);
    if (c.formShown) {
      EXPECT_EQ(field(c.code, "DESCR").substr(22, 8), sealPassword(rt, c.code, "NUOVA1"));
      EXPECT_TRUE(sawText("impostazioni di installazione"));
    }
    logout(rt);
    backend->clearScript();
  }
}

TEST_F(LoginTest, LeavingTheFirstPasswordLogsNobodyIn) {
  state().setAccount("supervisor");
  FirstPassword first{std::nullopt};
  EXPECT_FALSE(getUser(rt, false, scripted({{"SUPERVISOR", "", ""}}), first.prompt()));
  EXPECT_EQ(first.asked, 1);
  EXPECT_TRUE(state().quitRequested());
  EXPECT_EQ(state().code(), "");
  EXPECT_EQ(field("000", "DESCR").substr(22, 8), std::string(8, ' '));
  EXPECT_EQ(field("000", "FILLER")[0], ' ');
}

// A seal of the earlier form is accepted once and replaced by the current one.
TEST_F(LoginTest, OldSealsAreUpgradedAtLogin) {
  UserTable t = users();
  ASSERT_TRUE(t.seekCode("002"));
  UserRecord r = t.current();
  r.seal = legacySeal(passwordKey(rt), "002", "segreto");
  ASSERT_TRUE(t.rewrite(r));
  EXPECT_FALSE(checkLogin(rt, t, "ROSSI", "sbagliata").ok);
  EXPECT_EQ(field("002", "DESCR").substr(22, 8), r.seal);
  LoginCheck check = checkLogin(rt, t, "ROSSI", "segreto");
  EXPECT_TRUE(check.ok);
  EXPECT_EQ(check.code, "002");
  EXPECT_EQ(field("002", "DESCR").substr(22, 8), sealPassword(rt, "002", "segreto"));
  EXPECT_TRUE(checkLogin(rt, t, "ROSSI", "segreto").ok);
}

// The login lock: held from login to logout; a mark without it is stale and
// cleared without a question, a mark with it is still asked about.
TEST_F(LoginTest, TheLoginLockTellsAStaleMarkFromAUserAtWork) {
  UserTable t = users();
  const std::string path = t.tablePath();
  LoginLock elsewhere(rt);  // another workstation: its own open of the table
  ASSERT_TRUE(t.seekCode("002"));
  ASSERT_TRUE(login(rt, t));
  EXPECT_EQ(elsewhere.probe(path, "002"), LoginPresence::kHeld);
  EXPECT_EQ(elsewhere.probe(path, "004"), LoginPresence::kFree);
  logout(rt);
  EXPECT_EQ(elsewhere.probe(path, "002"), LoginPresence::kFree);

  // A mark left by a program that no longer runs: no question (the headless
  // script is empty, so a question would end the test).
  t = users();
  ASSERT_TRUE(t.seekCode("002"));
  UserRecord r = t.current();
  r.filler[0] = '*';
  ASSERT_TRUE(t.rewrite(r));
  ASSERT_TRUE(t.seekCode("002"));
  ASSERT_TRUE(login(rt, t));
  EXPECT_FALSE(sawText("Accedi comunque?"));
  EXPECT_EQ(field("002", "FILLER")[0], '*');
  logout(rt);

  // The same user at work elsewhere: asked, and Esc leaves.
  t = users();
  ASSERT_TRUE(t.seekCode("002"));
  r = t.current();
  r.filler[0] = '*';
  ASSERT_TRUE(t.rewrite(r));
  elsewhere.hold(path, "002");
  backend->key(key::kEsc);
  ASSERT_TRUE(t.seekCode("002"));
  EXPECT_FALSE(login(rt, t));
  EXPECT_TRUE(sawText("Accedi comunque?"));
  EXPECT_TRUE(state().quitRequested());
  elsewhere.release();
}

// A workstation changes a user's password while another logs that user in
// and out: the stamps never put the old password back.
TEST_F(LoginTest, StampsKeepAPasswordChangedElsewhere) {
  Runtime other;
  data::test::prepareRuntime(other, dir);
  UserTable t = users();
  ASSERT_TRUE(t.seekCode("002"));
  ASSERT_EQ(t.current().seal, sealPassword(rt, "002", "segreto"));  // read before the change
  auto theirs = UserTable::open(other);
  ASSERT_TRUE(theirs.has_value());
  ASSERT_TRUE(theirs->seekCode("002"));
  ASSERT_TRUE(theirs->update([&](UserRecord& r) { r.seal = sealPassword(other, "002", "nuova"); }));
  ASSERT_TRUE(login(rt, t));
  EXPECT_EQ(field("002", "DESCR").substr(22, 8), sealPassword(rt, "002", "nuova"));
  ASSERT_TRUE(theirs->seekCode("002"));
  ASSERT_TRUE(theirs->update([&](UserRecord& r) { r.setRight(5, true); }));
  logout(rt);
  EXPECT_EQ(field("002", "DESCR").substr(22, 8), sealPassword(rt, "002", "nuova"));
  EXPECT_TRUE(UserRecord::parse(field("002", "DESCR"), "").holds(5));
  EXPECT_EQ(field("002", "FILLER")[0], ' ');
  other.service<dbf::WorkAreas>().closeAll();
}

}  // namespace
}  // namespace kob::users::test
