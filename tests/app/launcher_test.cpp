// MAIN started by another program ("/R:"), on a data root prepared with the
// demo data: the company folder comes from the switches, with no company
// selection form; the supervisor "000" (who has no password yet) goes through
// the login form and sets its password, a user with a password still logs
// in; a failed archive version test ends the run with exit code 10 before
// the main menu.
#include <gtest/gtest.h>

#include "app/main_program.h"
#include "app_fixture.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "process_runner.h"
#include "tests/support/demo_template.h"
#include "vorlan/users/user_state.h"

namespace kob::app {
namespace {

using testing::AppRuntime;
using testing::readFile;
using testing::runProcess;
using testing::TempDir;
namespace fs = std::filesystem;


class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(kob::testing::copyDemo("2002", root(), problem)) << problem;
  }
  std::string root() const { return dir_.str() + "/dati"; }
  std::vector<std::string> args(std::vector<std::string> extra) const {
    std::vector<std::string> a = {"/D:" + root(), "/O:" + dir_.str() + "/out", "/L:" + dir_.str() + "/log"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  std::string exe() const { return dir_.str() + "/bin/kob"; }
  // MAIN over the program's resources; the exit code.
  static int runMain(AppRuntime& app) {
    app.useProgramResources();
    return app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); });
  }
  // No selection form: the login form comes first, the supervisor's name
  // proposed; without a password yet, the first password is asked twice;
  // then the notice of the shipped settings.
  static void firstSupervisorLogin(HeadlessBackend& keys) {
    keys.keys({key::kEnter, key::kF10});
    keys.text("PRIMA");
    keys.key(key::kEnter);
    keys.text("PRIMA");
    keys.keys({key::kF10, key::kEnter});
  }
  static std::string publicText(Runtime& rt, const char* name) {
    const Value* v = rt.service<Variables>().find(name);
    return v ? v->textCopy() : std::string("(none)");
  }

  TempDir dir_;
};

// Stand-ins of the archive version test and of the warehouse flag: each
// call is noted in a public variable (the arguments, joined by "|").
Value versionTestPassed(Runtime& rt, Args& a) {
  Variables& vars = rt.service<Variables>();
  const Value* before = vars.find("TESTVER_CALLS");
  std::string calls = before && before->isText() ? before->textCopy() : std::string();
  for (int i = 0; i < a.size(); ++i) calls += a[i].textCopy() + "|";
  vars.setPublic("TESTVER_CALLS", Value::text(calls + ";"));
  return Value::logical(false);
}
Value versionTestFailed(Runtime&, Args&) { return Value::logical(true); }
Value warehouseNoted(Runtime& rt, Args&) {
  rt.service<Variables>().setPublic("MAGA_ASKED", Value::logical(true));
  return Value::logical(true);
}

TEST_F(LauncherTest, OpensTheNamedFolderWithoutSelectionAndTheSupervisorSetsItsPassword) {
  AppRuntime app(exe(), args({"/R:X", "/A:001", "/E:1999", "/N:demo", "/U:000"}));
  app.rt().functions().add("TESTVER", versionTestPassed);
  HeadlessBackend* keys = app.rt().service<Console>().headless();
  ASSERT_NE(keys, nullptr);
  firstSupervisorLogin(*keys);
  const int code = runMain(app);
  ASSERT_EQ(code, 0) << readFile(dir_.path() / "log" / "kob_lasterr.log");
  Runtime& rt = app.rt();
  EXPECT_EQ(rt.settings().defaultPath, root() + "/2002/demo.001");
  EXPECT_EQ(publicText(rt, "CODAZ"), "001");
  EXPECT_EQ(publicText(rt, "CODAN"), "2002");
  EXPECT_TRUE(rt.service<Variables>().find("MAGA")->isLogical());
  EXPECT_EQ(rt.service<Console>().headless()->title(), "Kobix - " + root() + "/2002/demo.001");
  EXPECT_EQ(publicText(rt, "TESTVER_CALLS"), "1.6.029|100|;");
  EXPECT_EQ(rt.service<users::UserState>().code(), "000");
  EXPECT_EQ(evaluate(rt, "ThisApp():cUser").asText(), "000");
  EXPECT_EQ(keys->scriptLeft(), 0u);

  // From then on "000" logs in with that password.
  {
    AppRuntime again(exe(), args({"/R:X", "/A:001", "/E:2002", "/N:demo", "/U:000"}));
    again.rt().functions().add("TESTVER", versionTestPassed);
    HeadlessBackend* k = again.rt().service<Console>().headless();
    k->key(key::kEnter);
    k->text("PRIMA");
    k->key(key::kF10);
    k->key(key::kEnter);  // the notice of the shipped settings
    ASSERT_EQ(runMain(again), 0) << readFile(dir_.path() / "log" / "kob_lasterr.log");
    EXPECT_EQ(again.rt().service<users::UserState>().code(), "000");
    EXPECT_EQ(k->scriptLeft(), 0u);
  }
}

TEST_F(LauncherTest, AUserWithAPasswordStillLogsIn) {
  AppRuntime app(exe(), args({"/R:X", "/A:001", "/E:2002", "/N:demo", "/U:999"}));
  app.rt().functions().add("TESTVER", versionTestPassed);
  HeadlessBackend* keys = app.rt().service<Console>().headless();
  ASSERT_NE(keys, nullptr);
  keys->key(key::kEnter);  // the name proposed is the administrator's
  keys->text("KOBADMIN");
  keys->key(key::kF10);
  keys->key(key::kEnter);  // the notice of the shipped settings
  const int code = runMain(app);
  ASSERT_EQ(code, 0) << readFile(dir_.path() / "log" / "kob_lasterr.log");
  EXPECT_EQ(app.rt().service<users::UserState>().code(), "999");
  EXPECT_EQ(keys->scriptLeft(), 0u);
}

TEST_F(LauncherTest, CompanyFolderFoundByCodeWhenNotNamed) {
  AppRuntime app(exe(), args({"/R:X", "/A:001", "/E:2002", "/U:000"}));
  app.rt().functions().add("TESTVER", versionTestPassed);
  firstSupervisorLogin(*app.rt().service<Console>().headless());
  ASSERT_EQ(runMain(app), 0);
  EXPECT_EQ(app.rt().settings().defaultPath, root() + "/2002/demo.001");
}

TEST_F(LauncherTest, FailedArchiveVersionTestEndsWithTen) {
  AppRuntime app(exe(), args({"/R:X", "/A:001", "/E:1999", "/N:demo"}));
  app.rt().functions().add("TESTVER", versionTestFailed);
  app.rt().functions().add("SETTAFLAGMAGA", warehouseNoted);
  EXPECT_EQ(runMain(app), 10);
  EXPECT_EQ(app.rt().service<Variables>().find("MAGA_ASKED"), nullptr) << "the run ends before the warehouse flag";
  EXPECT_EQ(app.rt().settings().defaultPath, root() + "/2002/demo.001");
}

}  // namespace
}  // namespace kob::app
