// A walk through the financial statements in a real terminal without a
// graphic desktop: the demo data root, the program under tmux, the company
// 001 of this year, the administrator's login. The trial balance built
// ("Situazione" > "Contabile generale"), then "Bilancio d'esercizio" >
// "Tradizionale" > "Per conto" printed into text files (the balance sheet
// and the income statement, each named in an information box, never an
// "ERRORE" box); "Riclassificato" > "Preparazione" showing the demo
// company's "CEE" scheme in its grid, left with Esc; "Contabile
// particolare" > "Cash-flow" > "Stampa cash-flow" asking its period and
// printing it into a text file; "Documenti di bilancio" > "Istanze XBRL" >
// "Preparazione nota integrativa" naming the notes model it misses. The
// checker of the books passes afterwards. Skipped only when tmux is missing
// (a failure when CI=true). Every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "process_runner.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using kob::testing::TmuxSession;
using testing::readFile;
using testing::runProcess;
namespace fs = std::filesystem;

class StatementsWalk : public testing::DemoWalkTest {
 protected:
  fs::path outputFolder() const { return dir_.path() / "cache" / "kob" / "tmp"; }
  bool startWithoutDesktop(TmuxSession& session) const {
    return session.start({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                          "XDG_CACHE_HOME=" + (dir_.path() / "cache").string(), "/bin/sh", wrapper(), program(),
                          "/D:" + root()},
                         128, 40, {"HOME=" + dir_.str() + "/home"});
  }
  // A menu or a list just drawn reads its keys once its loop runs.
  static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(700)); }
  // The text of every text file of the output folder.
  std::string outputTexts() const {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(outputFolder(), ec))
      if (e.path().extension() == ".txt") {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        all += s.str();
      }
    return all;
  }
  // "Situazione", its entry `down` rows below the first opened.
  void situazione(TmuxSession& session, int down, const std::string& next) {
    std::string screen;
    session.type("m");
    session.keys({"Right"});
    ASSERT_TRUE(session.waitFor("Scritture di assestamento", kScreenWait, &screen)) << screen;
    settle();
    for (int i = 0; i < down; ++i) session.keys({"Down"});
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor(next, kScreenWait, &screen)) << screen;
    settle();
  }
  // The entry `down` rows below the first of the menu just opened.
  void choose(TmuxSession& session, int down, const std::string& next) {
    std::string screen;
    for (int i = 0; i < down; ++i) session.keys({"Down"});
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor(next, kScreenWait, &screen)) << screen;
    settle();
  }
  // The device menu answered with "Crea file di testo"; the boxes naming
  // the files closed, `files` of them.
  void printToText(TmuxSession& session, int files) {
    std::string screen;
    ASSERT_TRUE(session.waitFor("Crea file di testo", kScreenWait, &screen)) << screen;
    for (int i = 0; i < 6; ++i) session.keys({"Down"});
    session.keys({"Enter"});
    for (int n = 0; n < files; ++n) {
      const int seen = session.waitForAny({"stato creato in", "ERRORE"}, kScreenWait, &screen);
      ASSERT_EQ(seen, 0) << screen;
      settle();
      session.keys({"Enter"});
    }
  }
  void backToMenu(TmuxSession& session) {
    std::string screen;
    ASSERT_TRUE(session.waitUntil(
        [](const std::string& s) {
          return s.find("Utente: ADMIN") != std::string::npos && s.find("\xE2\x94\x8C") == std::string::npos;
        },
        kScreenWait, &screen))
        << screen;
    settle();
  }
};

TEST_F(StatementsWalk, BalanceSheetSchemeCashFlowAndNotes) {
  TmuxSession session(tmux_, "kobstat" + std::to_string(::getpid()));
  ASSERT_TRUE(startWithoutDesktop(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  // The trial balance of the year, printed as text.
  session.keys({"Right", "Down"});
  ASSERT_TRUE(session.waitFor("Contabile generale", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("includo BC", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  if (session.waitForAny({"Conto di aggancio errato", "Crea file di testo"}, kScreenWait, &screen) == 0)
    session.keys({"Enter"});
  printToText(session, 1);
  if (HasFatalFailure()) return;
  backToMenu(session);
  if (HasFatalFailure()) return;

  // The balance sheet by account: both sections into text files.
  situazione(session, 3, "Tradizionale");
  if (HasFatalFailure()) return;
  choose(session, 0, "Per conto");
  if (HasFatalFailure()) return;
  choose(session, 0, "Crea file di testo");
  if (HasFatalFailure()) return;
  printToText(session, 2);
  if (HasFatalFailure()) return;
  backToMenu(session);
  if (HasFatalFailure()) return;
  const std::string printed = outputTexts();
  EXPECT_NE(printed.find("Stato Patrimoniale"), std::string::npos);
  EXPECT_NE(printed.find("Conto Economico"), std::string::npos);

  // The "CEE" scheme in the editor's grid, left with Esc.
  situazione(session, 3, "Riclassificato");
  if (HasFatalFailure()) return;
  choose(session, 1, "Preparazione");
  if (HasFatalFailure()) return;
  choose(session, 0, "Tipo riclassificazione :");
  if (HasFatalFailure()) return;
  session.type("CEE");
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("TOTALE ATTIVO", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find(" Riga  Descrizione"), std::string::npos) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitFor("Confermi l'abbandono senza registrazione?", kScreenWait, &screen)) << screen;
  settle();
  session.type("s");
  backToMenu(session);
  if (HasFatalFailure()) return;

  // The cash flow of the year: its period, then a text file.
  situazione(session, 1, "Cash-flow");
  if (HasFatalFailure()) return;
  choose(session, 3, "Stampa cash-flow");
  if (HasFatalFailure()) return;
  choose(session, 1, "da data :");
  if (HasFatalFailure()) return;
  session.keys({"F10"});
  printToText(session, 1);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session.waitFor("da data :", kScreenWait, &screen)) << screen;
  settle();
  session.keys({"Escape"});
  backToMenu(session);
  if (HasFatalFailure()) return;

  // The notes: the model of the common folder is not there, and is named.
  situazione(session, 3, "Documenti di bilancio");
  if (HasFatalFailure()) return;
  choose(session, 2, "Istanze XBRL");
  if (HasFatalFailure()) return;
  choose(session, 0, "Preparazione nota integrativa");
  if (HasFatalFailure()) return;
  choose(session, 1, "m_nix.dbf");
  if (HasFatalFailure()) return;
  session.keys({"Enter"});
  backToMenu(session);
  if (HasFatalFailure()) return;

  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::app
