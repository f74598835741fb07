// A walk through the year-end in a real terminal on the demo company, whose
// previous year kob_demodata closed and whose year it opened: in the
// previous year the closing is deleted ("Situazione" > "Chiusura ed
// apertura" > "Cancella bilancio di chiusura"), the result posted again
// ("Scritture di assestamento", only "Rilevazione utile/perdita" ticked,
// the earlier entry overwritten) and the year closed again ("Genera
// bilancio di chiusura", the totals box shown); then, in the year, the
// opening regenerated ("Genera bilancio d'apertura"). The checker of the
// books (kob_bookcheck) passes on both years and finds the opening equal to
// the closing. Skipped only when tmux is missing (a failure when CI=true).
// Every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app_fixture.h"
#include "platform/core/text.h"
#include "process_runner.h"
#include "tests/app/demo_login.h"
#include "tests/support/outside_tools.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using kob::testing::TmuxSession;

const std::string kBookCheck = KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck";

class YearEndWalkTest : public testing::DemoWalkTest {
 protected:
  std::string previous() const { return std::to_string(std::stoi(year_) - 1); }

  // From the main menu to "Situazione" > "Chiusura ed apertura", the item
  // `down` rows below its first one chosen.
  void yearEndItem(TmuxSession& session, int down, std::string& screen) {
    session.type("m");
    session.keys({"Right"});
    ASSERT_TRUE(session.waitFor("Chiusura ed apertura", kScreenWait, &screen)) << screen;
    session.settle();
    for (int i = 0; i < 4; ++i) session.keys({"Down"});
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("Genera bilancio di chiusura", kScreenWait, &screen)) << screen;
    session.settle();
    for (int i = 0; i < down; ++i) session.keys({"Down"});
    session.keys({"Enter"});
  }
  // Answers Yes to the question showing `text`.
  void yes(TmuxSession& session, const std::string& text, std::string& screen) {
    ASSERT_TRUE(session.waitFor(text, kScreenWait, &screen)) << screen;
    session.settle();
    session.type("s");
  }
  // Closes with Enter the box showing `text`.
  void acknowledge(TmuxSession& session, const std::string& text, std::string& screen) {
    ASSERT_TRUE(session.waitFor(text, kScreenWait, &screen)) << screen;
    session.settle();
    session.keys({"Enter"});
  }
  // Back on the menu bar with nothing over it.
  void backToMenu(TmuxSession& session, std::string& screen) {
    ASSERT_TRUE(session.waitUntil(
        [](const std::string& s) {
          return s.find("Utente: ADMIN") != std::string::npos && s.find("\xE2\x94\x8C") == std::string::npos;
        },
        kScreenWait, &screen))
        << screen;
    session.settle();
  }
  void quit(TmuxSession& session) {
    session.type("e");  // "Esci"
    EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
    std::filesystem::remove(exitFile());
  }
};

TEST_F(YearEndWalkTest, ClosingDeletedResultPostedClosedAgainAndTheOpeningRegenerated) {
  std::string screen;
  {
    SCOPED_TRACE("the year before, " + previous());
    TmuxSession session(tmux_, "kobclose" + std::to_string(::getpid()));
    ASSERT_TRUE(start(session));
    testing::logInToDemo(session, previous(), kScreenWait);
    if (HasFatalFailure()) return;
    // The closing deleted.
    yearEndItem(session, 3, screen);
    if (HasFatalFailure()) return;
    yes(session, "dei movimenti di chiusura?", screen);
    if (HasFatalFailure()) return;
    acknowledge(session, "Movimenti di chiusura cancellati: documenti BC", screen);
    if (HasFatalFailure()) return;
    backToMenu(session, screen);
    // The result posted again: only the last line of the check list ticked.
    session.type("m");
    session.keys({"Right"});
    ASSERT_TRUE(session.waitFor("Scritture di assestamento", kScreenWait, &screen)) << screen;
    session.settle();
    session.type("s");
    ASSERT_TRUE(session.waitFor("Selezione operazioni", kScreenWait, &screen)) << screen;
    session.settle();
    session.keys({"F5", "Down", "Down", "Down", "Enter", "F10"});
    ASSERT_TRUE(session.waitFor("Assestamento al", kScreenWait, &screen)) << screen;
    session.settle();
    session.keys({"F10"});
    yes(session, "Utile gi\xC3\xA0 presenti", screen);
    if (HasFatalFailure()) return;
    acknowledge(session, "Rilevazione utile/perdita: scritto il documento", screen);
    if (HasFatalFailure()) return;
    backToMenu(session, screen);
    // Closed again: the totals box, then the closing written.
    yearEndItem(session, 2, screen);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(session.waitFor("Sbilancio economici", kScreenWait, &screen)) << screen;
    EXPECT_NE(screen.find("Progressivi"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Procedo con la chiusura?"), std::string::npos) << screen;
    session.settle();
    session.keys({"Enter"});  // Yes
    acknowledge(session, "Chiusura contabile eseguita", screen);
    if (HasFatalFailure()) return;
    backToMenu(session, screen);
    quit(session);
  }
  {
    SCOPED_TRACE("the year, " + year_);
    TmuxSession session(tmux_, "kobopen" + std::to_string(::getpid()));
    ASSERT_TRUE(start(session));
    testing::logInToDemo(session, year_, kScreenWait);
    if (HasFatalFailure()) return;
    yearEndItem(session, 0, screen);
    if (HasFatalFailure()) return;
    yes(session, "Confermi la rigenerazione dell'apertura?", screen);
    if (HasFatalFailure()) return;
    acknowledge(session, "Apertura contabile eseguita: documenti BA 900030", screen);
    if (HasFatalFailure()) return;
    backToMenu(session, screen);
    quit(session);
  }
  const std::string prev = root() + "/" + previous() + "/demo.001", now = root() + "/" + year_ + "/demo.001";
  auto r = runProcess({kBookCheck, prev, now}, {}, dir_.str() + "/bookcheck.txt", 60);
  ASSERT_FALSE(r.timedOut);
  const std::string report = readFile(dir_.path() / "bookcheck.txt");
  EXPECT_EQ(r.exitCode, 0) << report;
  EXPECT_NE(report.find("riprende la chiusura dell'anno " + previous()), std::string::npos) << report;
}

}  // namespace
}  // namespace kob::app
