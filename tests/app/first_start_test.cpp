// The first start of a new user, in a real terminal (tmux, 128 x 40): the
// program of the build started the way scripts/run starts it (scripts/start
// with "/D:" naming an empty folder), which prepares the demo company first;
// the company selection shows the company's name and no error box; the
// login, where the backup reminder says in words that the company was never
// backed up; and "Situazione" > "Contabile generale", which runs to the
// device menu and shows the statement without an error on the way. The
// checker of the books finds nothing in the prepared company. Skipped when
// tmux is missing, except under CI (CI=true), where that fails. Every wait
// is bounded.
#include <gtest/gtest.h>

#include <fstream>

#include "demo_login.h"

namespace kob::app {
namespace {

namespace fs = std::filesystem;
using kob::testing::TmuxSession;
using testing::readFile;
using testing::runProcess;
using testing::TempDir;

const std::string kKob = KOB_BINARY_DIR "/app/kob";
const std::string kDemoData = KOB_BINARY_DIR "/tools/demodata/kob_demodata";
const std::string kBookCheck = KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck";
const std::string kStart = KOB_SOURCE_DIR "/scripts/start";
constexpr int kScreenWait = 60;     // seconds; the program runs under the sanitizers
constexpr int kPrepareWait = 300;   // the demo data tool too

class FirstStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmux_ = kob::testing::findInPath("tmux");
    KOB_REQUIRE_OUTSIDE(!tmux_.empty(), "tmux is not installed");
    ASSERT_TRUE(fs::exists(kKob)) << kKob;
    ASSERT_TRUE(fs::exists(kDemoData)) << kDemoData;
    // A build of its own: the start file is written beside the program.
    testing::placeProgram(kKob, build() / "app/kob");
    testing::placeProgram(kDemoData, build() / "tools/demodata/kob_demodata");
    fs::create_directories(root());
    fs::create_directories(dir_.path() / "home");
    std::ofstream(wrapper()) << "\"$@\"\necho $? > '" << (dir_.path() / "exit.txt").string() << "'\n";
  }
  fs::path build() const { return dir_.path() / "build"; }
  std::string root() const { return dir_.str() + "/vuota"; }
  std::string wrapper() const { return dir_.str() + "/run.sh"; }

  std::string tmux_;
  TempDir dir_;
};

TEST_F(FirstStartTest, AnEmptyFolderIsPreparedAndTheStatementRunsCleanly) {
  const std::string year = std::to_string(Date::today().year());
  TmuxSession session(tmux_, "kobfirst" + std::to_string(::getpid()));
  ASSERT_TRUE(session.start({"/bin/sh", wrapper(), "/bin/bash", kStart, build().string(), "/D:" + root()}, 128, 40,
                            {"HOME=" + dir_.str() + "/home"}));
  std::string screen;
  ASSERT_TRUE(session.waitFor("Nome azienda   : DEMO", kPrepareWait, &screen)) << screen;
  EXPECT_NE(screen.find("Nome azienda   : DEMO     AZIENDA DIMOSTRATIVA"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("ERRORE"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Cartella dati  : " + root() + "/"), std::string::npos) << screen;

  std::string reminder;
  testing::logInToDemo(session, year, kScreenWait, nullptr, &reminder);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NE(reminder.find("La copia di sicurezza dell'azienda non \u00E8 mai stata eseguita."), std::string::npos)
      << reminder;
  EXPECT_EQ(reminder.find("1900"), std::string::npos) << reminder;

  // "Situazione" (second title of the bar) > "Contabile generale", its form
  // confirmed as it comes.
  session.keys({"Right", "Down"});
  ASSERT_TRUE(session.waitFor("Contabile generale", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("da data     :", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  const int seen = session.waitForAny({"Conto di aggancio errato", "ERRORE", "Visualizza"}, kScreenWait, &screen);
  ASSERT_EQ(seen, 2) << screen;
  session.keys({"Enter"});  // "Visualizza"
  ASSERT_EQ(session.waitForAny({"Conto di aggancio errato", "ERRORE", "Situazione Contabile"}, kScreenWait, &screen), 2)
      << screen;

  const std::string company = root() + "/" + year + "/demo.001";
  const auto r = runProcess({kBookCheck, company}, {}, dir_.str() + "/bookcheck.txt", 60);
  EXPECT_EQ(r.exitCode, 0) << readFile(dir_.path() / "bookcheck.txt");
}

}  // namespace
}  // namespace kob::app
