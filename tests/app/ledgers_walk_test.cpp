// A walk through "Movimenti" > "Mastrini" > "Singolo" in a real terminal:
// the demo data root, the program under tmux, the administrator's login;
// the ledger of the bank account 160201 as a list, its first document
// opened from the "Documento" cell (F4) in the journal's own screen and
// left unchanged, the list back; then the checker of the books passes on
// the company folder. Skipped only when tmux is missing (a failure when
// CI=true). Every wait is bounded.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "process_runner.h"
#include "tests/app/demo_login.h"
#include "tests/support/outside_tools.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using kob::testing::TmuxSession;

class LedgersWalkTest : public testing::DemoWalkTest {};

TEST_F(LedgersWalkTest, ALedgerCellOpensItsDocument) {
  TmuxSession session(tmux_, "kobledgers" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session.waitFor("Utente: ADMIN", kScreenWait, &screen)) << screen;

  session.type("mm");  // "Movimenti" > "Mastrini"
  session.keys({"Enter"});  // "Singolo", the first entry
  ASSERT_TRUE(session.waitFor("Tipo conto :", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});  // kind "G"
  session.type("160201");
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Mastrino del conto : G160201", kScreenWait, &screen)) << screen;
  ASSERT_TRUE(session.waitFor("F9 Stampa", kScreenWait, &screen)) << screen;
  session.keys({"Right", "Left", "F4"});  // the farthest cell that leads on, back on "Documento", open it
  ASSERT_TRUE(session.waitFor("Descr. Conto", kScreenWait, &screen)) << screen;
  session.keys({"F10"});  // saved unchanged: back to the list
  ASSERT_TRUE(session.waitFor("Mastrino del conto : G160201", kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitFor("Tipo conto :", kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Tipo conto :") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();

  expectSoundBooks();
}

}  // namespace
}  // namespace kob::app
