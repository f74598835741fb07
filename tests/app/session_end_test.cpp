// Every end of the run logs the user out, in a real terminal (tmux) with
// real processes over a data root prepared with the demo data: SIGTERM,
// SIGHUP (the terminal closed) and Esc in "Cambio azienda" leave the
// administrator logged out; a program killed outright leaves its mark, which
// the next login clears without asking "Accedi comunque?", since nobody
// holds that login's lock any more. The user record is read back with
// python3-dbfread. Without tmux the tests are skipped, except in CI, where
// they fail. Every wait is bounded.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>

#include "app_fixture.h"
#include "platform/core/date.h"
#include "process_runner.h"
#include "tests/support/run_program.h"
#include "tests/support/demo_template.h"
#include "tests/support/outside_tools.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using kob::testing::TmuxSession;
using testing::readFile;
using testing::runProcess;
using testing::TempDir;
namespace fs = std::filesystem;

const std::string kKob = KOB_BINARY_DIR "/app/kob";
constexpr int kScreenWait = 60;  // seconds; the program runs under the sanitizers

// Prints FILLER's first character of the user record "$<code>" of a code table.
constexpr const char* kReadStatus =
    "import sys, dbfread\n"
    "for r in dbfread.DBF(sys.argv[1], encoding='cp1252', ignore_missing_memofile=True):\n"
    "    if r['TIPO'].strip() == '$' and r['CODICE'].strip() == sys.argv[2]:\n"
    "        print('[' + (r['FILLER'] or ' ')[:1] + ']')\n";

class SessionEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmux_ = kob::testing::findInPath("tmux");
    KOB_REQUIRE_OUTSIDE(!tmux_.empty(), "tmux is not installed");
    python_ = kob::testing::findPythonWith("dbfread");
    KOB_REQUIRE_OUTSIDE(!python_.empty(), "python3 with dbfread is not on PATH");
    year_ = std::to_string(Date::today().year());
    std::string problem;
    ASSERT_TRUE(kob::testing::copyDemo(year_, root(), problem)) << problem;
    fs::create_directories(dir_.path() / "home");
    testing::placeProgram(kKob, program());
  }

  std::string root() const { return dir_.str() + "/dati"; }
  std::string program() const { return dir_.str() + "/bin/kob"; }
  std::string codeTable() const { return root() + "/" + year_ + "/demo.001/tab001.dbf"; }

  // The administrator's status in the code table: '*' logged in, ' ' out.
  char adminStatus() const {
    int code = -1;
    std::string out = kob::testing::runProgram({python_, "-c", kReadStatus, codeTable(), "999"}, code, 60);
    EXPECT_EQ(code, 0) << out;
    return out.size() >= 3 && out[0] == '[' ? out[1] : '?';
  }

  // Starts the program in `session`, chooses the demo company and logs in as
  // the administrator up to the main menu. `asked`: whether the question
  // about a user at work elsewhere came.
  void startAndLogin(TmuxSession& session, bool* asked = nullptr) {
    ASSERT_TRUE(session.start({program(), "/D:" + root()}, 128, 40, {"HOME=" + dir_.str() + "/home"}));
    testing::logInToDemo(session, year_, kScreenWait, asked);
    if (::testing::Test::HasFatalFailure()) return;
    std::string screen;
    ASSERT_TRUE(session.waitFor("Esci", kScreenWait, &screen)) << screen;
  }

  pid_t programPid(TmuxSession& session) const {
    std::string text = session.tmux({"display-message", "-p", "#{pane_pid}"}).out;
    return static_cast<pid_t>(std::atoi(text.c_str()));
  }

  // Waits for the process to be gone; false when it outlives `seconds`.
  static bool gone(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  std::string tmux_;
  std::string python_;
  std::string year_;
  TempDir dir_;
};

TEST_F(SessionEndTest, SigtermAndSighupLogTheUserOut) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGHUP");
    TmuxSession session(tmux_, "kobend" + std::to_string(sig) + "_" + std::to_string(::getpid()));
    startAndLogin(session);
    if (HasFatalFailure()) return;
    EXPECT_EQ(adminStatus(), '*');
    const pid_t pid = programPid(session);
    ASSERT_GT(pid, 0);
    if (sig == SIGTERM) ::kill(pid, SIGTERM);
    else session.tmux({"kill-server"});  // the terminal goes: SIGHUP
    ASSERT_TRUE(gone(pid, kScreenWait));
    EXPECT_EQ(adminStatus(), ' ');
  }
}

TEST_F(SessionEndTest, EscInCompanyChangeLogsTheUserOut) {
  TmuxSession session(tmux_, "kobendesc" + std::to_string(::getpid()));
  startAndLogin(session);
  if (HasFatalFailure()) return;
  EXPECT_EQ(adminStatus(), '*');
  const pid_t pid = programPid(session);
  // "Servizio" on the bar, its pull-down, "Gestione azienda", "Cambio azienda".
  const std::string screen = session.screen();
  const std::string bar = screen.substr(0, screen.find('\n'));
  const size_t at = bar.find("Servizio");
  ASSERT_NE(at, std::string::npos) << bar;
  int before = 0;  // the titles left of "Servizio", two blanks apart
  for (size_t p = bar.find_first_not_of(' '); p != std::string::npos && p < at;
       p = bar.find_first_not_of(' ', bar.find("  ", p)))
    ++before;
  for (int i = 0; i < before; ++i) session.keys({"Right"});
  session.keys({"Down", "Enter", "Enter"});
  std::string shown;
  ASSERT_TRUE(session.waitFor("Nome azienda   :", kScreenWait, &shown)) << shown;
  session.keys({"Escape"});
  ASSERT_TRUE(gone(pid, kScreenWait)) << session.screen();
  EXPECT_EQ(adminStatus(), ' ');
}

TEST_F(SessionEndTest, AKilledProgramsMarkIsClearedAtTheNextLogin) {
  {
    TmuxSession session(tmux_, "kobendkill" + std::to_string(::getpid()));
    startAndLogin(session);
    if (HasFatalFailure()) return;
    const pid_t pid = programPid(session);
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(gone(pid, kScreenWait));
    EXPECT_EQ(adminStatus(), '*') << "a killed program cannot log out";
  }
  TmuxSession session(tmux_, "kobendnext" + std::to_string(::getpid()));
  bool asked = true;
  startAndLogin(session, &asked);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(asked) << "nobody holds that login any more";
  EXPECT_EQ(adminStatus(), '*');
  const pid_t pid = programPid(session);
  session.type("e");  // "Esci"
  ASSERT_TRUE(gone(pid, kScreenWait));
  EXPECT_EQ(adminStatus(), ' ');
}

}  // namespace
}  // namespace kob::app
