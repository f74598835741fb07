// A walk through "Movimenti" > "Prima Nota" in a real terminal: the demo
// data root (with its month of journal documents), the program under tmux
// (128 x 40), the company 001 of this year, the administrator's login; a
// plain document of two rows typed in the grid and saved with F10, opened
// again by its number with its rows there; then the checker of the books
// (kob_bookcheck) passes on the company folder. Skipped only when tmux is
// missing (a failure when CI=true). Every wait is bounded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app_fixture.h"
#include "platform/core/date.h"
#include "platform/core/text.h"
#include "process_runner.h"
#include "tests/support/outside_tools.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using testing::TempDir;
using kob::testing::TmuxSession;
namespace fs = std::filesystem;

class JournalWalkTest : public testing::DemoWalkTest {};

TEST_F(JournalWalkTest, APlainDocumentSavedAndOpenedAgain) {
  TmuxSession session(tmux_, "kobjournal" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session.waitFor("Utente: ADMIN", kScreenWait, &screen)) << screen;

  auto gone = [&](const std::string& text) {
    return session.waitUntil([&text](const std::string& s) { return s.find(text) == std::string::npos; },
                             kScreenWait, &screen);
  };
  // "Movimenti" > "Prima Nota": a new document of type "P" with the proposed
  // number (the next after the imported documents of the demo) on 15 March.
  session.type("mp");
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;
  session.type("P");
  session.keys({"Enter", "Enter"});
  session.type("1503" + year_);
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Descr. Conto", kScreenWait, &screen)) << screen;
  // Two rows: cash in debit, the bank on the side and amount proposed.
  session.type("G160201");
  session.keys({"Enter"});
  session.type("D");
  session.type("1234,56");
  session.keys({"Enter"});
  session.type("PRELIEVO DI PROVA");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("PRELIEVO DI PROVA", kScreenWait, &screen)) << screen;
  session.type("G160102");
  session.keys({"Enter", "Enter", "Enter"});
  session.type("BANCA DI PROVA");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("BANCA DI PROVA", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(gone("Descr. Conto")) << screen;
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;

  // Opened again by its number: the rows are there.
  session.type("P");
  session.keys({"Enter"});
  session.type("907");  // after the cash journal of June (901-903) and the bank statement of July (904-906)
                        // imported into the demo
  session.keys({"Enter", "Enter", "F10"});
  ASSERT_TRUE(session.waitFor("BANCA DI PROVA", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("PRELIEVO DI PROVA"), std::string::npos) << screen;
  EXPECT_NE(screen.find("1.234,56"), std::string::npos) << screen;
  session.keys({"F10"});  // saved again unchanged
  ASSERT_TRUE(gone("Descr. Conto")) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(gone("Documento :")) << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();

  expectSoundBooks();
}

}  // namespace
}  // namespace kob::app
