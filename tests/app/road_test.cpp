// The main road, end to end, in a real terminal: a data root prepared with
// the demo data, the program started on it under tmux (128 x 40) as a user
// who has never used it, the company selection (year and demo company 001),
// the login as the administrator, the backup reminder when it shows, the
// main menu, "Esci", and the process's exit code; and Esc at the company
// selection, which ends the run before any login; and a second data root
// named with "/D:" after a run on the first, which the program shows and
// works on although its start file remembers the first. The program is
// copied into the test's folder, since its per-user start file lives beside
// it; a terminal narrower than the screen is told the width needed. Skipped
// when tmux is missing, except under CI (CI=true), where that
// fails. Every wait is bounded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app_fixture.h"
#include "platform/core/date.h"
#include "platform/core/text.h"
#include "process_runner.h"
#include "tests/support/demo_template.h"
#include "tests/support/outside_tools.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using testing::TempDir;
using kob::testing::TmuxSession;
namespace fs = std::filesystem;

const std::string kKob = KOB_BINARY_DIR "/app/kob";
constexpr int kScreenWait = 60;  // seconds; the program runs under the sanitizers

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmux_ = kob::testing::findInPath("tmux");
    KOB_REQUIRE_OUTSIDE(!tmux_.empty(), "tmux is not installed");
    ASSERT_TRUE(fs::exists(kKob)) << kKob;
    year_ = std::to_string(Date::today().year());
    std::string problem;
    ASSERT_TRUE(kob::testing::copyDemo(year_, root(), problem)) << problem;
    fs::create_directories(dir_.path() / "home");
    testing::placeProgram(kKob, program());
    // The wrapper keeps the program's exit code.
    std::ofstream(wrapper()) << "\"$@\"\necho $? > '" << exitFile().string() << "'\n";
  }

  std::string root() const { return dir_.str() + "/dati"; }
  std::string program() const { return dir_.str() + "/bin/kob"; }
  std::string wrapper() const { return dir_.str() + "/run.sh"; }
  fs::path exitFile() const { return dir_.path() / "exit.txt"; }

  // The exit code the wrapper wrote, waiting for it at most `seconds`; -1 when none.
  int exitCode(int seconds) const {
    for (int i = 0; i < seconds * 10; ++i) {
      std::string text = readFile(exitFile());
      if (!text.empty() && text.back() == '\n') return std::stoi(text);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }

  // From the company selection of `dataRoot`, shown on company 001 of this
  // year, through the login as the administrator and the main menu to "Esci".
  void walkToEsci(TmuxSession& session, const std::string& dataRoot) {
    std::string screen;
    // Typed: the year (the cursor starts there, the data root being locked),
    // the demo company's code, F10.
    ASSERT_TRUE(session.waitFor("Nome azienda   : DEMO", kScreenWait, &screen)) << screen;
    EXPECT_NE(screen.find("Cartella dati  : " + dataRoot + "/"), std::string::npos) << screen;
    session.type(year_);
    session.keys({"Enter"});
    session.type("001");
    session.keys({"Enter", "F10"});

    // A system account the program does not know yet: it is added (disabled)
    // and the administrator logs in. Where the system gives no account name
    // the login form comes at once.
    int seen = session.waitForAny({"Inserire nuovo utente?", "Username:"}, kScreenWait, &screen);
    ASSERT_GE(seen, 0) << screen;
    if (seen == 0) {
      session.type("S");
      ASSERT_TRUE(session.waitFor("Occorre abilitare", kScreenWait, &screen)) << screen;
      session.keys({"Enter"});
      ASSERT_TRUE(session.waitFor("Username:", kScreenWait, &screen)) << screen;
    }
    session.keys({"C-y"});
    session.type("ADMIN");
    session.keys({"Enter"});
    session.type("KOBADMIN");
    session.keys({"F10"});

    // The administrator is told that the shipped password and key are still in use.
    ASSERT_TRUE(session.waitFor("impostazioni di installazione", kScreenWait, &screen)) << screen;
    EXPECT_NE(screen.find("ancora quella di installazione"), std::string::npos) << screen;
    session.keys({"Enter"});

    // The backup reminder of a company with entries, answered No.
    seen = session.waitForAny({"Vuoi procedere con la copia degli archivi", "Situazione"}, kScreenWait, &screen);
    ASSERT_GE(seen, 0) << screen;
    if (seen == 0) {
      session.type("N");
      ASSERT_TRUE(session.waitFor("Situazione", kScreenWait, &screen)) << screen;
    }

    // The administrator's full menu on the top row, the user at the bottom.
    const auto menuShown = [](const std::string& s) {
      const std::string top = s.substr(0, s.find('\n'));
      for (const char* title : {"Movimenti", "Situazione", "Stampe", "Archivi", "Servizio", "Esci"})
        if (top.find(title) == std::string::npos) return false;
      return s.find("Utente: ADMIN") != std::string::npos;
    };
    ASSERT_TRUE(session.waitUntil(menuShown, kScreenWait, &screen)) << screen;
    // The title names the chosen company folder (the selection may have
    // lower-cased the data root).
    EXPECT_EQ(lowerAscii(session.title()), lowerAscii("Kobix - " + dataRoot + "/" + year_ + "/demo.001"));

    session.type("e");  // "Esci"
    EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
  }

  std::string tmux_;
  std::string year_;
  TempDir dir_;
};

TEST_F(RoadTest, FromTheCompanySelectionToEsci) {
  TmuxSession session(tmux_, "kobroad" + std::to_string(::getpid()));
  ASSERT_TRUE(session.start({"/bin/sh", wrapper(), program(), "/D:" + root()}, 128, 40,
                            {"HOME=" + dir_.str() + "/home"}));
  walkToEsci(session, root());
}

// After a whole run on the first root (remembered in the start file), the
// program started with "/D:" on a copy of it shows and uses the copy.
TEST_F(RoadTest, ANamedDataRootWinsOverTheRememberedOne) {
  {
    TmuxSession first(tmux_, "kobroadd1" + std::to_string(::getpid()));
    ASSERT_TRUE(first.start({"/bin/sh", wrapper(), program(), "/D:" + root()}, 128, 40,
                            {"HOME=" + dir_.str() + "/home"}));
    walkToEsci(first, root());
  }
  ASSERT_FALSE(HasFatalFailure());
  bool remembered = false;
  for (const auto& e : fs::directory_iterator(dir_.path() / "bin"))
    remembered = remembered || e.path().extension() == ".ini";
  ASSERT_TRUE(remembered) << "the first run left its start file";
  const std::string second = dir_.str() + "/secondo";
  fs::copy(root(), second, fs::copy_options::recursive);
  fs::remove(exitFile());
  TmuxSession session(tmux_, "kobroadd2" + std::to_string(::getpid()));
  ASSERT_TRUE(session.start({"/bin/sh", wrapper(), program(), "/D:" + second}, 128, 40,
                            {"HOME=" + dir_.str() + "/home"}));
  walkToEsci(session, second);
}

TEST_F(RoadTest, ANarrowTerminalIsToldTheWidthNeeded) {
  TmuxSession session(tmux_, "kobroadnarrow" + std::to_string(::getpid()));
  ASSERT_TRUE(session.start({"/bin/sh", wrapper(), program(), "/D:" + root()}, 100, 40,
                            {"HOME=" + dir_.str() + "/home"}));
  std::string screen;
  ASSERT_TRUE(session.waitFor("Il terminale \u00E8 largo 100 colonne", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Cartella dati  :", kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
}

TEST_F(RoadTest, EscAtTheCompanySelectionEndsTheRun) {
  TmuxSession session(tmux_, "kobroadesc" + std::to_string(::getpid()));
  ASSERT_TRUE(session.start({"/bin/sh", wrapper(), program(), "/D:" + root()}, 128, 40,
                            {"HOME=" + dir_.str() + "/home"}));
  const fs::path codeTable = dir_.path() / "dati" / year_ / "demo.001" / "tab001.dbf";
  const std::string before = readFile(codeTable);
  std::string screen;
  ASSERT_TRUE(session.waitFor("Nome azienda   : DEMO", kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
  EXPECT_EQ(readFile(codeTable), before) << "nobody logged in: the users' records are as they were";
}

}  // namespace
}  // namespace kob::app
