// Start-up: MAIN's company and year, the switches, the folders, the
// application object seen from expressions, the framework errors of
// start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "app/app_init.h"
#include "app/app_registry.h"
#include "app/main_program.h"
#include "app_fixture.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/date.h"
#include "platform/files/filesystem.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"

namespace kob::app {
namespace {

using testing::AppRuntime;
using testing::readFile;
using testing::TempDir;

// Each test gets its own temporary folder, which holds the executable path, the data, output and
// log folders, and any files a test prepares.
class AppStartupTest : public ::testing::Test {
 protected:
  // The three folder switches come first and `extra` after them, so a test's own switches are the
  // last ones the program sees.
  std::vector<std::string> folders(std::vector<std::string> extra = {}) {
    std::vector<std::string> a = {"/D:" + dir_.str() + "/dati", "/O:" + dir_.str() + "/out",
                                  "/L:" + dir_.str() + "/log"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  // The executable's name matters: the resource file and the error log are named after it, as the
  // renamed-executable test shows.
  std::string exe(const std::string& name = "kob") { return dir_.str() + "/bin/" + name; }
  // Reads a public variable as a text copy. It assumes the variable exists, because find's result
  // is dereferenced without a check.
  std::string publicText(Runtime& rt, const char* name) { return rt.service<Variables>().find(name)->textCopy(); }

  TempDir dir_;
};

// A year before 2002 is raised to 2002 (1999 and 2001 both give "2002"). No /E: gives the current
// year, and switch letters are case-insensitive. An empty /A: keeps the default company "001". The
// year's folder is created under the data root in every case.
TEST_F(AppStartupTest, YearAndCompanyFromTheSwitches) {
  struct Case {
    std::vector<std::string> args;
    std::string codaz;
    std::string codan;
  };
  // dtos gives YYYYMMDD, so the first four characters are the year.
  std::string thisYear = Date::today().dtos().substr(0, 4);
  for (const Case& c : {Case{{"/E:1999"}, "001", "2002"}, Case{{}, "001", thisYear},
                        Case{{"/A:007", "/e:2023"}, "007", "2023"}, Case{{"/E:2002"}, "001", "2002"},
                        Case{{"/E:2001", "/A:"}, "001", "2002"}}) {
    AppRuntime app(exe(), folders(c.args));
    EXPECT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
    EXPECT_EQ(publicText(app.rt(), "CODAZ"), c.codaz);
    EXPECT_EQ(publicText(app.rt(), "CODAN"), c.codan);
    EXPECT_TRUE(testing::fs::is_directory(dir_.path() / "dati" / c.codan)) << c.codan;
  }
}

// Both spellings count as the user switch, and the later one, "/u:002", replaces the earlier one.
TEST_F(AppStartupTest, LastUserSwitchWins) {
  AppRuntime app(exe(), folders({"/U:001", "/u:002"}));
  ASSERT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
  EXPECT_EQ(evaluate(app.rt(), "ThisApp():cUser").asText(), "002");
}

// Every path ends with "/". Without /T: the temporary path is the in-memory "mem:".
TEST_F(AppStartupTest, ApplicationObjectFromExpressions) {
  AppRuntime app(exe(), folders());
  ASSERT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
  Runtime& rt = app.rt();
  EXPECT_EQ(evaluate(rt, "ThisApp():cTmpPath").asText(), "mem:");
  EXPECT_EQ(evaluate(rt, "ThisApp():cName").asText(), "kob");
  EXPECT_EQ(evaluate(rt, "ThisApp():cExePath").asText(), dir_.str() + "/bin/");
  EXPECT_EQ(evaluate(rt, "ThisApp():cDatPath").asText(), dir_.str() + "/dati/");
  EXPECT_EQ(evaluate(rt, "ThisApp():cOutPath").asText(), dir_.str() + "/out/");
  EXPECT_EQ(evaluate(rt, "ThisApp():cLogPath").asText(), dir_.str() + "/log/");
  EXPECT_TRUE(evaluate(rt, "ThisApp():lLan").asLogical());
  EXPECT_GE(evaluate(rt, "ThisApp():nHandle").asNumber(), 1);
  // Colours 1 and 7 both start as 0x17, and colour 8 starts as 0x4F.
  EXPECT_EQ(evaluate(rt, "ThisApp():SetColor(1)").asNumber(), 0x17);
  EXPECT_EQ(evaluate(rt, "ThisApp():SetColor(7)").asNumber(), 0x17);
  EXPECT_EQ(evaluate(rt, "ThisApp():SetColor(8)").asNumber(), 0x4F);
  // A second argument stores a new value and returns the old one: 0x4F comes back and 31 is
  // stored.
  EXPECT_EQ(evaluate(rt, "ThisApp():SetColor(8, 31)").asNumber(), 0x4F);
  // NIL leaves the value unchanged, and .T. returns it as colour text: 31 is "W+/B".
  EXPECT_EQ(evaluate(rt, "ThisApp():SetColor(8, NIL, .T.)").asText(), "W+/B");
  EXPECT_EQ(evaluate(rt, "ThisApp():SetColor(8)").asNumber(), 31);
  EXPECT_EQ(rt.settings().decimals, 2);
  EXPECT_TRUE(rt.settings().exact);
  // The epoch is a century back from today: in 2025 it is 1926.
  EXPECT_EQ(rt.settings().epoch, Date::today().year() - 99);
  EXPECT_EQ(rt.settings().defaultPath, dir_.str() + "/dati/");
  EXPECT_TRUE(testing::fs::is_directory(dir_.path() / "out" / "html"));
  // The screen is cleared in colour 0x17, so any untouched cell, here (5, 5), carries that
  // attribute.
  EXPECT_EQ(rt.service<Console>().screen().attrAt(5, 5), 0x17);
}

// Without /O: the output goes to a folder of the user's own, not beside the
// executable: the cache folder of the desktop's rules, else ~/.cache.
TEST_F(AppStartupTest, OutputFolderOfTheUserWithoutTheSwitch) {
  // Saves a variable's value, or its absence, and restores it on destruction, so the setenv calls
  // below do not leak into later tests.
  struct Env {
    const char* name;
    std::optional<std::string> saved;
    explicit Env(const char* n) : name(n) {
      if (const char* v = std::getenv(n)) saved = v;
    }
    ~Env() {
      if (saved) ::setenv(name, saved->c_str(), 1);
      else ::unsetenv(name);
    }
  } cache("XDG_CACHE_HOME"), home("HOME");
  struct Case {
    const char* cache;
    const char* home;
    std::string expected;
  };
  // An absolute cache folder gets "kob/tmp" beneath it. An empty one falls back to HOME's
  // ".cache". A relative cache folder with an empty HOME falls back to "tmp" beside the
  // executable.
  const Case cases[] = {{"/c", "/h", dir_.str() + "/cache/kob/tmp/"},
                        {"", "/h", dir_.str() + "/home/.cache/kob/tmp/"},
                        {"relativo", "", dir_.str() + "/bin/tmp/"}};
  for (const Case& c : cases) {
    // A leading "/" in a case stands for a folder under the test's own folder. Anything else,
    // empty or relative, is passed as written.
    const std::string cacheDir = *c.cache == '/' ? dir_.str() + "/cache" : c.cache;
    const std::string homeDir = *c.home == '/' ? dir_.str() + "/home" : c.home;
    ::setenv("XDG_CACHE_HOME", cacheDir.c_str(), 1);
    ::setenv("HOME", homeDir.c_str(), 1);
    AppRuntime app(exe(), {"/D:" + dir_.str() + "/dati", "/L:" + dir_.str() + "/log"});
    ASSERT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
    EXPECT_EQ(evaluate(app.rt(), "ThisApp():cOutPath").asText(), c.expected);
    EXPECT_TRUE(testing::fs::is_directory(c.expected + "html")) << c.expected;
  }
}

// Reports asked for as files are kept in "KOB" of the user's documents
// folder, as the desktop's user-directory file names it, else
// ~/Documents; the folder is made by the first report kept there.
TEST_F(AppStartupTest, KeptReportsGoToTheUsersDocuments) {
  struct Env {
    const char* name;
    std::optional<std::string> saved;
    explicit Env(const char* n) : name(n) {
      if (const char* v = std::getenv(n)) saved = v;
    }
    ~Env() {
      if (saved) ::setenv(name, saved->c_str(), 1);
      else ::unsetenv(name);
    }
  } config("XDG_CONFIG_HOME"), home("HOME");
  const std::string homeDir = dir_.str() + "/home", configDir = dir_.str() + "/config";
  testing::fs::create_directories(configDir);
  // The user-dirs file names the documents folder through "$HOME", which has to be expanded
  // against the HOME set below.
  std::ofstream(configDir + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n";
  struct Case {
    const char* config;
    std::string expected;
  };
  // With an empty XDG_CONFIG_HOME the user-dirs file written above is not found, so the folder
  // falls back to "Documents" in HOME.
  const Case cases[] = {{configDir.c_str(), homeDir + "/Documenti/KOB/"},
                        {"", homeDir + "/Documents/KOB/"}};
  for (const Case& c : cases) {
    ::setenv("HOME", homeDir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", c.config, 1);
    AppRuntime app(exe(), {"/D:" + dir_.str() + "/dati", "/L:" + dir_.str() + "/log", "/O:" + dir_.str() + "/out"});
    ASSERT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
    EXPECT_EQ(evaluate(app.rt(), "ThisApp():cDocPath").asText(), c.expected);
    // Start-up only works out the path. The folder itself is left for the first report kept there.
    EXPECT_FALSE(testing::fs::exists(c.expected)) << c.expected;
  }
}

// The company folder a launcher names: "azienda.001" in this year's folder.
void makeLaunchedCompany(const testing::fs::path& root) {
  testing::fs::create_directories(root / "dati" / std::to_string(Date::today().year()) / "azienda.001");
}

// Started by the launcher "DJQ", colours 1 and 7 both become 0x57 instead of the usual 0x17.
TEST_F(AppStartupTest, LauncherSwitchChangesTheBackground) {
  makeLaunchedCompany(dir_.path());
  AppRuntime app(exe(), folders({"/R:DJQ", "/N:azienda", "/U:000"}));
  app.useProgramResources();  // the launcher's user is checked in the company's code table
  // "000" has no password yet: the login form, then the first password, then
  // the notice of the shipped settings.
  HeadlessBackend* keys = app.rt().service<Console>().headless();
  ASSERT_NE(keys, nullptr);
  // The keys are queued before the run because the headless console reads them in order: Enter and
  // F10 leave the login form, "PRIMA" is typed twice as the new password, F10 confirms it, and
  // Enter closes the notice.
  keys->keys({key::kEnter, key::kF10});
  keys->text("PRIMA");
  keys->key(key::kEnter);
  keys->text("PRIMA");
  keys->keys({key::kF10, key::kEnter});
  // On failure, the last error log is streamed into the message.
  ASSERT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0)
      << std::ifstream(dir_.path() / "log" / "kob_lasterr.log").rdbuf();
  EXPECT_EQ(evaluate(app.rt(), "ThisApp():SetColor(1)").asNumber(), 0x57);
  EXPECT_EQ(evaluate(app.rt(), "ThisApp():SetColor(7)").asNumber(), 0x57);
}

// Registered as SETDATAPATH, this function stores its two arguments joined by "|" in DATAPATH. It
// then moves the default path to "2023/ditta.042/" under the data root and creates that folder, so
// the title check below sees that path.
Value recordDataPath(Runtime& rt, Args& a) {
  rt.service<Variables>().setPublic("DATAPATH", Value::text(std::string(a[0].asText()) + "|" + std::string(a[1].asText())));
  rt.settings().defaultPath += "2023/ditta.042/";  // under the data root the switches gave
  testing::fs::create_directories(rt.settings().defaultPath);
  return Value();
}
// Registered as AZFILENAME, this function returns "ROSSI" plus the company code with two trailing
// blanks. The expected "ROSSI042.042" shows that the blanks are trimmed and the code is added as
// the extension.
Value companyFolder(Runtime&, Args& a) { return Value::text("ROSSI" + std::string(a[1].asText()) + "  "); }
Value warehouseOn(Runtime&, Args&) { return Value::logical(true); }

TEST_F(AppStartupTest, StartedByAnotherProgramOpensTheCompanyDirectly) {
  struct Case {
    std::vector<std::string> args;
    std::string dataPath;
  };
  // With /N: the folder name is taken from the switch. Without it, the name comes from AZFILENAME.
  const std::vector<Case> cases = {Case{{"/R:ALTRO", "/A:042", "/E:2023", "/N:ditta", "/U:000"}, "2023|ditta.042"},
                                   Case{{"/R:ALTRO", "/A:042", "/E:2023", "/U:000"}, "2023|ROSSI042.042"}};
  for (const Case& c : cases) {
    AppRuntime app(exe(), folders(c.args));
    app.useProgramResources();  // the launcher's user is checked in the company's code table
    app.rt().functions().add("SETDATAPATH", recordDataPath);
    app.rt().functions().add("AZFILENAME", companyFolder);
    app.rt().functions().add("SETTAFLAGMAGA", warehouseOn);
    app.rt().functions().add("PRG511", warehouseOn);  // must not run
    // "000" logs in: the first time it sets its password, then it types it.
    HeadlessBackend* keys = app.rt().service<Console>().headless();
    keys->keys({key::kEnter});
    // Both cases share the test's data folder. The first case sets the password "PRIMA" for "000",
    // and the second case must type that password at login.
    if (&c != &*cases.begin()) keys->text("PRIMA");
    keys->key(key::kF10);
    if (&c == &*cases.begin()) {
      keys->text("PRIMA");
      keys->key(key::kEnter);
      keys->text("PRIMA");
      keys->key(key::kF10);
    }
    keys->key(key::kEnter);  // the notice of the shipped settings
    const int code = app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); });
    ASSERT_EQ(code, 0) << std::ifstream(dir_.path() / "log" / "kob_lasterr.log").rdbuf();
    EXPECT_EQ(publicText(app.rt(), "DATAPATH"), c.dataPath);
    EXPECT_TRUE(app.rt().service<Variables>().find("MAGA")->asLogical());
    // The window title is "Kobix - " followed by the default path that SETDATAPATH left.
    EXPECT_EQ(app.rt().service<Console>().headless()->title(), "Kobix - " + dir_.str() + "/dati/2023/ditta.042/");
  }
}

// A TESTVER result of .T. for a launched company ends the whole run with exit code 10.
TEST_F(AppStartupTest, FailedArchiveTestEndsWithTen) {
  makeLaunchedCompany(dir_.path());
  AppRuntime app(exe(), folders({"/R:ALTRO", "/N:azienda"}));
  app.rt().functions().add("TESTVER", [](Runtime&, Args&) { return Value::logical(true); });
  EXPECT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 10);
}

TEST_F(AppStartupTest, TemporaryFilesAreCleaned) {
  testing::fs::create_directories(dir_.path() / "out");
  testing::fs::create_directories(dir_.path() / "tmp");
  for (const char* f : {"out/_tmp_a.txt", "out/_TMP_b", "out/keep.txt", "tmp/_tmp_x.pdf", "tmp/tenere.pdf"})
    std::ofstream(dir_.path() / f) << "x";
  // A backslash in the /T: path is turned into "/", as the expected cTmpPath shows.
  AppRuntime app(exe(), folders({"/T:" + dir_.str() + "\\tmp"}));
  ASSERT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
  EXPECT_EQ(evaluate(app.rt(), "ThisApp():cTmpPath").asText(), dir_.str() + "/tmp/");
  // Files whose names begin with "_tmp_", in any case, are deleted from both the output and the
  // temporary folder. Every other file is kept.
  EXPECT_FALSE(testing::fs::exists(dir_.path() / "out/_tmp_a.txt"));
  EXPECT_FALSE(testing::fs::exists(dir_.path() / "out/_TMP_b"));
  EXPECT_FALSE(testing::fs::exists(dir_.path() / "tmp/_tmp_x.pdf"));
  EXPECT_TRUE(testing::fs::exists(dir_.path() / "out/keep.txt"));
  EXPECT_TRUE(testing::fs::exists(dir_.path() / "tmp/tenere.pdf"));
}

TEST_F(AppStartupTest, LaterStepsRunByNameInOrder) {
  AppRuntime app(exe(), folders());
  app.rt().functions().add("DISPLOGO", [](Runtime& rt, Args&) {
    rt.service<Variables>().setPublic("PASSI", Value::text("L"));
    return Value();
  });
  app.rt().functions().add("PRG511", [](Runtime& rt, Args&) {
    Value* p = rt.service<Variables>().find("PASSI");
    *p = Value::text(std::string(p->asText()) + "S" + std::string(rt.service<Variables>().find("CODAZ")->asText()));
    return Value();
  });
  ASSERT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
  // "LS001" shows that DISPLOGO ran before PRG511 and that CODAZ was already set when PRG511 ran.
  EXPECT_EQ(publicText(app.rt(), "PASSI"), "LS001");
}

TEST_F(AppStartupTest, AcceptedUpdateEndsAtOnce) {
  AppRuntime app(exe(), folders());
  // Only the program name "KOB" makes the update test accept.
  app.rt().functions().add("TESTFORUPDATE", [](Runtime&, Args& a) { return Value::logical(a[0].asText() == "KOB"); });
  ASSERT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
  // The run still returns 0, but decimals keeps its initial 0 and CODAZ never becomes text.
  EXPECT_EQ(app.rt().settings().decimals, 0);  // the steps after the update test did not run
  EXPECT_FALSE(app.rt().service<Variables>().find("CODAZ")->isText());
}

TEST_F(AppStartupTest, SecondApplicationObjectIsAFatal1999) {
  AppRuntime app(exe(), folders({"/U:042"}));
  ASSERT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
  VrlApp* first = app.rt().service<AppRegistry>().app();
  // The same runtime is run a second time. Passing an application object to ThisApp() ends that
  // run with code 1, and the registry keeps the first object.
  int code = app.run([&](Runtime& rt) {
    evaluate(rt, "ThisApp(ThisApp())");
    return 0;
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(app.rt().service<AppRegistry>().app(), first);
  std::string log = readFile(dir_.path() / "log" / "kob_lasterr.log");
  EXPECT_NE(log.find("Vorlan/      1999\nApp object redefine error\nIstruzione: ThisApp()"), std::string::npos) << log;
  // The error log records the user switched in with /U:.
  EXPECT_NE(log.find("Utente : 042"), std::string::npos);
}

TEST_F(AppStartupTest, RenamedExecutableFailsWith1011) {
  AppRuntime app(exe("kobnuovo"), folders());
  EXPECT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 1);
  // With the renamed executable the log is named after the new name, and the error is 1011, raised
  // from FOpen().
  std::string log = readFile(dir_.path() / "log" / "kobnuovo_err.log");
  EXPECT_NE(log.find("Vorlan/      1011\nMismatching app resource file\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Istruzione: FOpen()"), std::string::npos);
}

TEST_F(AppStartupTest, NewerFrameworkRequiredIs1099) {
  AppRuntime app(exe(), folders());
  int code = app.run([&](Runtime& rt) {
    // Asking for this library version ends the run with code 1 and logs "Mismatching Vorlan
    // library version" from vrlApp().
    AppInit::create(rt, app.start(), {"KOB", "2.360", true, "DBFCDX"});
    return 0;
  });
  EXPECT_EQ(code, 1);
  std::string log = readFile(dir_.path() / "log" / "kob_err.log");
  EXPECT_NE(log.find("Mismatching Vorlan library version\nIstruzione: vrlApp()"), std::string::npos) << log;
}

TEST_F(AppStartupTest, SeekResourceFindsRecordsAndReportsMisses) {
  AppRuntime app(exe(), folders());
  ASSERT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
  Runtime& rt = app.rt();
  // lFound is declared private so that "@lFound" can pass it by reference and the test can read it
  // afterwards.
  PrivateScope scope(rt);
  scope.declare("lFound", Value::logical(true));
  evaluate(rt, "ThisApp():SeekResource('vnonc', @lFound)");
  EXPECT_FALSE(rt.service<Variables>().find("lFound")->asLogical());
  evaluate(rt, "ThisApp():SeekResource('vEF24', @lFound)");
  EXPECT_TRUE(rt.service<Variables>().find("lFound")->asLogical());
  // Without the flag argument, a missing resource is a runtime error: code 1, logged with the
  // searched file kob.hlp and FLocate().
  int code = app.run([&](Runtime& r) {
    evaluate(r, "ThisApp():SeekResource('snonc')");
    return 0;
  });
  EXPECT_EQ(code, 1);
  std::string log = readFile(dir_.path() / "log" / "kob_lasterr.log");
  EXPECT_NE(log.find("Object snonc not found\nFile: " + dir_.str() + "/bin/kob.hlp\nIstruzione: FLocate()"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace kob::app

namespace kob::app {
namespace {

// A wait with no timeout. The headless console has no key to give, so the run is ended from inside
// this call.
Value waitForKey(Runtime& rt, Args&) {
  rt.service<Console>().inkey(-1);
  return Value();
}

TEST(AppProgram, WaitingForAKeyWithoutATerminalEndsTheRun) {
  testing::TempDir dir;
  StartInfo start;
  start.exePath = dir.str() + "/kob";
  start.resources = testing::fixtureContainer();
  start.useTerminal = false;  // the headless console: a wait for a key finds no input
  std::vector<std::string> args = {"/D:" + dir.str() + "/d", "/L:" + dir.str() + "/l", "/O:" + dir.str() + "/o"};
  // An empty third argument keeps the normal run, and the fourth registers this PRG511 before the
  // run starts. Both this run and the one on the next line end with code 2.
  EXPECT_EQ(Program::run(start, args, {}, [](Runtime& rt) { rt.functions().add("PRG511", waitForKey); }), 2);
  EXPECT_EQ(Program::run(start, args), 2);  // the main menu waits for a key
  // A body of its own replaces the normal run, and its return value becomes the exit code.
  EXPECT_EQ(Program::run(start, args, [](Runtime&) { return 7; }), 7);
}

}  // namespace
}  // namespace kob::app
