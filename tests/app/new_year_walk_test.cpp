// A walk in a real terminal on the demo company from the closing of its
// year to the first entry of the next: in the year the result is posted
// ("Scritture di assestamento", only "Rilevazione utile/perdita" ticked),
// every month frozen ("Controlli" > "Congela movimenti") and the year closed
// ("Genera bilancio di chiusura", its totals box answered Yes); then
// "Servizio" > "Gestione azienda" > "Copia azienda" > "Selettiva" copies the
// company into the same code of the next year with the tables, the
// causals, the chart, the parties and the progressives ticked; in the new
// year a document typed in Prima Nota on 15 February is saved (no month is
// frozen there). The checker of the books passes on both years. Skipped
// only when tmux is missing (a failure when CI=true). Every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app_fixture.h"
#include "process_runner.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using kob::testing::TmuxSession;

class NewYearWalkTest : public testing::DemoWalkTest {
 public:
  std::string next() const { return std::to_string(std::stoi(year_) + 1); }

  void waitAndSettle(TmuxSession& session, const std::string& text, std::string& screen) {
    ASSERT_TRUE(session.waitFor(text, kScreenWait, &screen)) << screen;
    session.settle();
  }
  void back(TmuxSession& session, std::string& screen) { ASSERT_TRUE(backToMenu(session, screen)) << screen; }

  // The result of the year posted.
  void postResult(TmuxSession& session, std::string& screen) {
    session.type("m");
    session.keys({"Right"});
    waitAndSettle(session, "Scritture di assestamento", screen);
    if (HasFatalFailure()) return;
    session.type("s");
    waitAndSettle(session, "Selezione operazioni", screen);
    if (HasFatalFailure()) return;
    session.keys({"F5", "Down", "Down", "Down", "Enter", "F10"});
    waitAndSettle(session, "Assestamento al", screen);
    if (HasFatalFailure()) return;
    session.keys({"F10"});
    waitAndSettle(session, "Rilevazione utile/perdita: scritto il documento", screen);
    if (HasFatalFailure()) return;
    session.keys({"Enter"});
    back(session, screen);
  }
  // Every month of the year frozen on the freezing screen.
  void freezeYear(TmuxSession& session, std::string& screen) {
    session.type("m");
    waitAndSettle(session, "Controlli", screen);
    if (HasFatalFailure()) return;
    session.type("c");
    waitAndSettle(session, "Congela movimenti", screen);
    if (HasFatalFailure()) return;
    session.keys({"End", "Up", "Enter"});
    waitAndSettle(session, "Quadratura", screen);
    if (HasFatalFailure()) return;
    for (int m = 1; m < 12; ++m) {
      session.type("S");
      session.keys({"Enter"});
    }
    session.type("S");
    session.keys({"F10"});
    back(session, screen);
    EXPECT_EQ(screen.find("impossibile"), std::string::npos) << screen;
  }
  // The closing, its totals box answered Yes.
  void close(TmuxSession& session, std::string& screen) {
    session.type("m");
    session.keys({"Right"});
    waitAndSettle(session, "Chiusura ed apertura", screen);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 4; ++i) session.keys({"Down"});
    session.keys({"Enter"});
    waitAndSettle(session, "Genera bilancio di chiusura", screen);
    if (HasFatalFailure()) return;
    session.keys({"Down", "Down", "Enter"});
    waitAndSettle(session, "Procedo con la chiusura?", screen);
    if (HasFatalFailure()) return;
    session.keys({"Enter"});  // Yes
    waitAndSettle(session, "Chiusura contabile eseguita", screen);
    if (HasFatalFailure()) return;
    session.keys({"Enter"});
    back(session, screen);
  }
  // The company copied into the same code of the next year.
  void copyIntoNextYear(TmuxSession& session, std::string& screen) {
    for (int i = 0; i < 5; ++i) session.keys({"Right"});
    session.keys({"Down"});
    waitAndSettle(session, "Ricostruzione archivi", screen);
    if (HasFatalFailure()) return;
    session.keys({"Enter"});
    waitAndSettle(session, "Cancella azienda", screen);
    if (HasFatalFailure()) return;
    session.keys({"Down", "Down", "Enter"});
    waitAndSettle(session, "Selettiva", screen);
    if (HasFatalFailure()) return;
    session.type("s");
    waitAndSettle(session, "Drive sorgente :", screen);
    if (HasFatalFailure()) return;
    // The source's root, year and code are given: its name, then the
    // destination's year, code and name.
    session.keys({"Enter", "Enter", "Enter"});
    session.type("DEMO");
    session.keys({"Enter", "Enter"});
    session.type(next());
    session.keys({"Enter"});
    session.type("001");
    session.keys({"Enter"});
    session.type("DEMO");
    session.settle();
    session.keys({"F10"});
    waitAndSettle(session, "Selezione archivi", screen);
    if (HasFatalFailure()) return;
    // Tables, causals and chart come ticked: the parties (fourth) and the
    // progressives (sixth) ticked too.
    session.keys({"Down", "Down", "Down", "Enter", "Down", "Down", "Enter"});
    session.settle();
    session.keys({"F10"});
    const int seen = session.waitForAny({"correttamente effettuata", "non completa", "ERRORE", "impossibile"}, kScreenWait, &screen);
    ASSERT_EQ(seen, 0) << screen;
    session.settle();
    session.keys({"Enter"});
    for (int i = 0; i < 6 && !backToMenu(session, screen); ++i) session.keys({"Escape"});
    back(session, screen);
  }
  // A document typed in Prima Nota on 15 February and saved.
  void februaryEntry(TmuxSession& session, std::string& screen) {
    session.type("mp");
    waitAndSettle(session, "Documento :", screen);
    if (HasFatalFailure()) return;
    session.type("P");
    session.keys({"Enter", "Enter"});
    session.type("1502" + next());
    session.keys({"F10"});
    const int seen = session.waitForAny({"Descr. Conto", "Mese congelato"}, kScreenWait, &screen);
    ASSERT_EQ(seen, 0) << screen;
    session.type("G160201");
    session.keys({"Enter"});
    session.type("D");
    session.type("250,00");
    session.keys({"Enter"});
    session.type("PRELIEVO DI FEBBRAIO");
    session.keys({"Enter"});
    waitAndSettle(session, "PRELIEVO DI FEBBRAIO", screen);
    if (HasFatalFailure()) return;
    session.type("G160102");
    session.keys({"Enter", "Enter", "Enter"});
    session.type("BANCA DI FEBBRAIO");
    session.keys({"Enter"});
    waitAndSettle(session, "BANCA DI FEBBRAIO", screen);
    if (HasFatalFailure()) return;
    session.keys({"F10"});
    ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Descr. Conto") == std::string::npos; },
                                  kScreenWait, &screen))
        << screen;
    EXPECT_EQ(screen.find("congelato"), std::string::npos) << screen;
    waitAndSettle(session, "Documento :", screen);
    if (HasFatalFailure()) return;
    session.keys({"Escape"});
    back(session, screen);
  }
  void quit(TmuxSession& session) {
    session.type("e");  // "Esci"
    EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
    std::filesystem::remove(exitFile());
  }
};

TEST_F(NewYearWalkTest, TheYearClosedCopiedIntoTheNextAndFebruaryTypedThere) {
  std::string screen;
  {
    SCOPED_TRACE("the year, " + year_);
    TmuxSession session(tmux_, "kobnyclose" + std::to_string(::getpid()));
    ASSERT_TRUE(start(session));
    testing::logInToDemo(session, year_, kScreenWait);
    if (HasFatalFailure()) return;
    for (auto step : {&NewYearWalkTest::postResult, &NewYearWalkTest::freezeYear, &NewYearWalkTest::close,
                      &NewYearWalkTest::copyIntoNextYear}) {
      (this->*step)(session, screen);
      if (HasFatalFailure()) return;
    }
    quit(session);
  }
  {
    SCOPED_TRACE("the next year, " + next());
    TmuxSession session(tmux_, "kobnyopen" + std::to_string(::getpid()));
    ASSERT_TRUE(start(session));
    testing::logInToDemo(session, next(), kScreenWait);
    if (HasFatalFailure()) return;
    februaryEntry(session, screen);
    if (HasFatalFailure()) return;
    quit(session);
  }
  // Read back by an independent reader: the closing in the year, the
  // February document in the next.
  const std::string script =
      "import sys, dbfread\n"
      "def rows(y): return list(dbfread.DBF(sys.argv[1] + '/' + y + '/demo.001/mov001.dbf', encoding='cp1252'))\n"
      "bc = sum(1 for r in rows(sys.argv[2]) if r['CAUS'] == 'BC')\n"
      "feb = [r for r in rows(sys.argv[3]) if r['DESCR'].strip() == 'PRELIEVO DI FEBBRAIO']\n"
      "print(bc > 0, len(feb), feb[0]['DATA'].isoformat() if feb else '')\n";
  auto read = runProcess({"/usr/bin/python3", "-c", script, root(), year_, next()}, {}, dir_.str() + "/read.txt", 60);
  ASSERT_FALSE(read.timedOut);
  EXPECT_EQ(readFile(dir_.path() / "read.txt"), "True 1 " + next() + "-02-15\n");
  for (const std::string& year : {year_, next()}) {
    const std::string company = root() + "/" + year + "/demo.001";
    auto r = runProcess({KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck", company}, {}, dir_.str() + "/bookcheck.txt", 60);
    ASSERT_FALSE(r.timedOut);
    const std::string report = readFile(dir_.path() / "bookcheck.txt");
    EXPECT_EQ(r.exitCode, 0) << year << "\n" << report;
    EXPECT_NE(report.find("Nessuna anomalia"), std::string::npos) << year << "\n" << report;
  }
}

}  // namespace
}  // namespace kob::app
