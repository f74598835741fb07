// What the walks in a real terminal share: the way to the main menu on the
// demo company of a year, as the administrator with the shipped password,
// answering the questions of a first run (a new user table, a login mark
// nobody holds, the notice about the shipped password, the backup reminder);
// and the fixture of a walk: a copy of the demo data root of this year, the
// program placed in its own folder, started through a wrapper that keeps
// its exit code.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "platform/core/date.h"
#include "process_runner.h"
#include "tests/support/demo_template.h"
#include "tests/support/outside_tools.h"
#include "tests/support/tmux_session.h"

namespace kob::app::testing {

// Logs in on the program just started in `session`; returns with the main
// menu shown, or with a fatal failure that names the screen. `asked` tells
// whether "Accedi comunque?" came; `reminder` gets the screen of the backup
// reminder ("" when none came). Waits at most `wait` seconds a step.
inline void logInToDemo(kob::testing::TmuxSession& session, const std::string& year, int wait,
                        bool* asked = nullptr, std::string* reminder = nullptr) {
  std::string screen;
  ASSERT_TRUE(session.waitFor("Nome azienda   : DEMO", wait, &screen)) << screen;
  session.type(year);
  session.keys({"Enter"});
  session.type("001");
  session.keys({"Enter", "F10"});
  int seen = session.waitForAny({"Inserire nuovo utente?", "Username:"}, wait, &screen);
  ASSERT_GE(seen, 0) << screen;
  if (seen == 0) {
    session.type("S");
    ASSERT_TRUE(session.waitFor("Occorre abilitare", wait, &screen)) << screen;
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("Username:", wait, &screen)) << screen;
  }
  session.keys({"C-y"});
  session.type("ADMIN");
  session.keys({"Enter"});
  session.type("KOBADMIN");
  session.keys({"F10"});
  seen = session.waitForAny({"Accedi comunque?", "impostazioni di installazione"}, wait, &screen);
  ASSERT_GE(seen, 0) << screen;
  if (asked) *asked = seen == 0;
  if (seen == 0) {
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("impostazioni di installazione", wait, &screen)) << screen;
  }
  session.keys({"Enter"});
  // The status line is drawn before the backup reminder: only the menu
  // shows that no question is coming.
  seen = session.waitForAny({"Vuoi procedere con la copia degli archivi", "Situazione"}, wait, &screen);
  ASSERT_GE(seen, 0) << screen;
  if (reminder) *reminder = seen == 0 ? screen : std::string();
  if (seen == 0) {
    session.type("N");
    ASSERT_TRUE(session.waitFor("Situazione", wait, &screen)) << screen;
  }
  ASSERT_TRUE(session.waitFor("Utente: ADMIN", wait, &screen)) << screen;
}

// A walk on a data root of its own, prepared with the demo data of this year.
// Without tmux the test is skipped, except in CI, where it fails.
class DemoWalkTest : public ::testing::Test {
 protected:
  static constexpr int kScreenWait = 60;  // seconds; the program runs under the sanitizers

  void SetUp() override {
    const std::string kob = KOB_BINARY_DIR "/app/kob";
    tmux_ = kob::testing::findInPath("tmux");
    KOB_REQUIRE_OUTSIDE(!tmux_.empty(), "tmux is not installed");
    ASSERT_TRUE(std::filesystem::exists(kob)) << kob;
    year_ = std::to_string(Date::today().year());
    std::string problem;
    ASSERT_TRUE(kob::testing::copyDemo(year_, root(), problem)) << problem;
    std::filesystem::create_directories(dir_.path() / "home");
    placeProgram(kob, program());
    // The wrapper keeps the program's exit code.
    std::ofstream(wrapper()) << "\"$@\"\necho $? > '" << exitFile().string() << "'\n";
  }

  std::string root() const { return dir_.str() + "/dati"; }

  // The checker of the books, run on the demo company after the walk, finds
  // nothing.
  void expectSoundBooks() {
    const std::string company = root() + "/" + year_ + "/demo.001";
    auto r = runProcess({KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck", company}, {}, dir_.str() + "/bookcheck.txt", 60);
    ASSERT_FALSE(r.timedOut);
    const std::string report = readFile(dir_.path() / "bookcheck.txt");
    EXPECT_EQ(r.exitCode, 0) << report;
    EXPECT_NE(report.find("Nessuna anomalia"), std::string::npos) << report;
  }
  std::string program() const { return dir_.str() + "/bin/kob"; }
  std::string wrapper() const { return dir_.str() + "/run.sh"; }
  std::filesystem::path exitFile() const { return dir_.path() / "exit.txt"; }

  // The user's folders of a walk: its own home, and a configuration folder
  // without a user-directory file, so that reports kept as files go to
  // ~/Documents/KOB.
  std::vector<std::string> environment() const {
    return {"HOME=" + dir_.str() + "/home", "XDG_CONFIG_HOME=" + dir_.str() + "/config"};
  }

  // Starts the program through the wrapper in `session`, 128 x 40.
  bool start(kob::testing::TmuxSession& session) const {
    return session.start({"/bin/sh", wrapper(), program(), "/D:" + root()}, 128, 40, environment());
  }

  // A desktop opener that appends each path it is given to openedLog() and
  // then runs `then` (a shell line, the path in "$1"); the program finds it
  // through startWithOpener().
  void placeRecordingOpener(const std::string& then = "") const {
    std::filesystem::create_directories(openerFolder());
    const std::string opener = (openerFolder() / "xdg-open").string();
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << openedLog().string() << "'\n" << then;
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
  }
  std::filesystem::path openerFolder() const { return dir_.path() / "opener"; }
  std::filesystem::path openedLog() const { return dir_.path() / "opened.txt"; }

  // Starts the program as start() does, with a desktop and the recording
  // opener first on its PATH.
  bool startWithOpener(kob::testing::TmuxSession& session) const {
    return session.start({"/usr/bin/env", "DISPLAY=:0", "PATH=" + openerFolder().string() + ":/usr/bin:/bin", "/bin/sh",
                          wrapper(), program(), "/D:" + root()},
                         128, 40, environment());
  }

  // Back on the bar of the main menu with no pull-down open.
  bool backToMenu(kob::testing::TmuxSession& session, std::string& screen) const {
    const bool back = session.waitUntil(
        [](const std::string& s) {
          return s.find("Utente: ADMIN") != std::string::npos && s.find("\xE2\x94\x8C") == std::string::npos;
        },
        kScreenWait, &screen);
    session.settle();
    return back;
  }

  // From the main menu to the e-invoice menu ("Servizio", sixth title of
  // the bar, > "Comunicazioni telematiche" > "Fatturazione elettronica"),
  // on its first entry; false, with the screen named, when a step did not
  // come.
  bool openEinvoiceMenu(kob::testing::TmuxSession& session, std::string& screen) const {
    for (int i = 0; i < 5; ++i) session.keys({"Right"});
    session.keys({"Down"});
    for (const auto& [wanted, key] : {std::pair{"Comunicazioni telematiche", "c"}, std::pair{"Fatturazione elettronica", "f"}}) {
      if (!session.waitFor(wanted, kScreenWait, &screen)) {
        ADD_FAILURE() << wanted << " not shown:\n" << screen;
        return false;
      }
      session.type(key);
    }
    return true;
  }
  // F5 on the current row of a register: the path the recording opener was
  // given ("" when none came, the failure named).
  std::string openWithF5(kob::testing::TmuxSession& session, std::string& screen) const {
    session.keys({"F5"});
    // A refused opener would say so in a box: one comes instead of the
    // call, or after it once the program is at rest again.
    const std::vector<std::string> refused = {"Nessun desktop grafico", "Impossibile avviare xdg-open"};
    const auto refusal = [&refused](const std::string& s) {
      for (const std::string& r : refused)
        if (s.find(r) != std::string::npos) return true;
      return false;
    };
    session.waitUntil([&](const std::string& s) { return refusal(s) || !readFile(openedLog()).empty(); }, kScreenWait,
                      &screen);
    if (!refusal(screen) && !readFile(openedLog()).empty()) {
      session.settle();
      screen = session.screen();
    }
    if (refusal(screen)) {
      ADD_FAILURE() << screen;
      return "";
    }
    std::string asked = readFile(openedLog());
    if (asked.empty()) {
      ADD_FAILURE() << "the opener was not called:\n" << session.screen();
      return "";
    }
    asked.pop_back();  // the opener's line end
    return asked;
  }

  // The exit code the wrapper wrote, waiting for it at most `seconds`; -1 when none.
  int exitCode(int seconds) const {
    for (int i = 0; i < seconds * 10; ++i) {
      std::string text = readFile(exitFile());
      if (!text.empty() && text.back() == '\n') return std::stoi(text);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }

  std::string tmux_;
  std::string year_;
  TempDir dir_;
};

}  // namespace kob::app::testing
