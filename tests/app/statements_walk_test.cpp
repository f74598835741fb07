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
// (a failure when CI=true). Every wait is bounded. The files asked for are
// kept in the user's documents (KOB/001-demo/<year>/); a balance sheet
// printed as a PDF is still where its box said after the program ended and
// started again (its start empties only the program's own scratch files),
// and qpdf finds it sound.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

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
  // Where the reports asked for as files are kept: no user-directory file,
  // so ~/Documents.
  fs::path outputFolder() const { return dir_.path() / "home" / "Documents" / "KOB" / "001-demo" / year_; }
  fs::path scratchFolder() const { return dir_.path() / "cache" / "kob" / "tmp"; }
  bool startWithoutDesktop(TmuxSession& session) const {
    return session.start({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                          "XDG_CACHE_HOME=" + (dir_.path() / "cache").string(),
                          "XDG_CONFIG_HOME=" + (dir_.path() / "config").string(), "/bin/sh", wrapper(), program(),
                          "/D:" + root()},
                         128, 40, {"HOME=" + dir_.str() + "/home"});
  }
  // The path a box named after "stato creato in", its broken lines joined.
  static std::string namedPath(const std::string& screen) {
    std::istringstream lines(screen);
    std::string line, path;
    bool after = false;
    while (std::getline(lines, line)) {
      if (!after) {
        after = line.find("stato creato in") != std::string::npos;
        continue;
      }
      for (const std::string frame : {"\xE2\x94\x82", " "})
        for (size_t at; (at = line.find(frame)) != std::string::npos;) line.erase(at, frame.size());
      if (line.empty()) break;
      path += line;
    }
    return path;
  }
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
    session.settle();
    for (int i = 0; i < down; ++i) session.keys({"Down"});
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor(next, kScreenWait, &screen)) << screen;
    session.settle();
  }
  // The entry `down` rows below the first of the menu just opened.
  void choose(TmuxSession& session, int down, const std::string& next) {
    std::string screen;
    for (int i = 0; i < down; ++i) session.keys({"Down"});
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor(next, kScreenWait, &screen)) << screen;
    session.settle();
  }
  // The device menu answered with "Crea file di testo"; the boxes naming
  // the files closed, `files` of them.
  void printToText(TmuxSession& session, int files) { printTo(session, 6, files); }
  // The device menu answered with its entry `down` rows below the first;
  // the boxes naming the files closed, `files` of them; the paths named.
  std::vector<std::string> printTo(TmuxSession& session, int down, int files) {
    std::string screen;
    std::vector<std::string> named;
    EXPECT_TRUE(session.waitFor("Crea file di testo", kScreenWait, &screen)) << screen;
    for (int i = 0; i < down; ++i) session.keys({"Down"});
    session.keys({"Enter"});
    for (int n = 0; n < files; ++n) {
      const int seen = session.waitForAny({"stato creato in", "ERRORE"}, kScreenWait, &screen);
      EXPECT_EQ(seen, 0) << screen;
      if (seen != 0) return named;
      session.settle();
      named.push_back(namedPath(session.screen()));
      session.keys({"Enter"});
    }
    return named;
  }
  void backToMenu(TmuxSession& session) {
    std::string screen;
    ASSERT_TRUE(session.waitUntil(
        [](const std::string& s) {
          return s.find("Utente: ADMIN") != std::string::npos && s.find("\xE2\x94\x8C") == std::string::npos;
        },
        kScreenWait, &screen))
        << screen;
    session.settle();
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
  session.settle();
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
  session.settle();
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

TEST_F(StatementsWalk, ABalanceSheetAsPdfIsStillThereAfterARestart) {
  const std::string qpdf = kob::testing::findInPath("qpdf"), pdftotext = kob::testing::findInPath("pdftotext");
  KOB_REQUIRE_OUTSIDE(!qpdf.empty() && !pdftotext.empty(), "qpdf or pdftotext is not installed");
  TmuxSession session(tmux_, "kobkeep" + std::to_string(::getpid()));
  ASSERT_TRUE(startWithoutDesktop(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  // The trial balance of the year, then the balance sheet by account, as PDFs.
  session.keys({"Right", "Down"});
  ASSERT_TRUE(session.waitFor("Contabile generale", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("includo BC", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  if (session.waitForAny({"Conto di aggancio errato", "Crea file di testo"}, kScreenWait, &screen) == 0)
    session.keys({"Enter"});
  std::vector<std::string> named = printTo(session, 1, 1);  // "Crea PDF"
  if (HasFailure()) return;
  backToMenu(session);
  if (HasFatalFailure()) return;
  situazione(session, 3, "Tradizionale");
  if (HasFatalFailure()) return;
  choose(session, 0, "Per conto");
  if (HasFatalFailure()) return;
  choose(session, 0, "Crea file di testo");
  if (HasFatalFailure()) return;
  for (const std::string& p : printTo(session, 1, 2)) named.push_back(p);
  if (HasFailure()) return;
  backToMenu(session);
  if (HasFatalFailure()) return;
  session.type("e");  // "Esci"
  ASSERT_EQ(exitCode(kScreenWait), 0) << session.screen();

  // Started again: its start empties its own folders; Esc on the company
  // form ends it.
  fs::remove(exitFile());
  std::ofstream(scratchFolder() / "_tmp_prova.txt") << "da cancellare";
  TmuxSession again(tmux_, "kobkeep2" + std::to_string(::getpid()));
  ASSERT_TRUE(startWithoutDesktop(again));
  ASSERT_TRUE(again.waitFor("Nome azienda", kScreenWait, &screen)) << screen;
  session.settle();
  again.keys({"Escape"});
  EXPECT_GE(exitCode(kScreenWait), 0) << again.screen();
  EXPECT_FALSE(fs::exists(scratchFolder() / "_tmp_prova.txt"));

  ASSERT_EQ(named.size(), 3u);
  std::string sheets;
  for (const std::string& path : named) {
    EXPECT_EQ(fs::path(path).parent_path(), outputFolder()) << path;
    EXPECT_EQ(fs::path(path).extension(), ".pdf") << path;
    ASSERT_TRUE(fs::exists(path)) << path;
    auto r = runProcess({qpdf, "--check", path}, {}, dir_.str() + "/qpdf.txt", 60);
    EXPECT_EQ(r.exitCode, 0) << readFile(dir_.path() / "qpdf.txt");
    r = runProcess({pdftotext, "-layout", path, dir_.str() + "/testo.txt"}, {}, dir_.str() + "/pdftotext.txt", 60);
    EXPECT_EQ(r.exitCode, 0) << readFile(dir_.path() / "pdftotext.txt");
    sheets += readFile(dir_.path() / "testo.txt");
  }
  EXPECT_NE(sheets.find("Stato Patrimoniale"), std::string::npos);
  EXPECT_NE(sheets.find("Conto Economico"), std::string::npos);
  EXPECT_NE(named[0], named[1]);
  EXPECT_NE(named[1], named[2]);
}

}  // namespace
}  // namespace kob::app
