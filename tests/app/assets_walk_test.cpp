// The fixed assets where the user finds them, in a real terminal: the demo
// data root (its assets already depreciated for the year), the program under
// tmux (128 x 40) with a desktop opener that records what it is given, the
// company 001 of this year, the administrator's login. "Ammortamenti" >
// "Tabelle" > "Anagrafica cespiti": a lathe bought on 1 February entered;
// "Ammortamenti" > "Ammortamento" at 31 December, its documents written over
// those of the demo; the lathe's card ("Scheda") printed to PDF, checked by
// qpdf and read back by pdftotext with its quota; the books checker finds
// nothing. Skipped only when tmux, qpdf or pdftotext is missing (a failure
// when CI=true). Every wait is bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/app/demo_login.h"
#include "tests/support/run_program.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using kob::testing::TmuxSession;
using testing::readFile;
using testing::runProcess;

const std::string kBookCheck = KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck";

class AssetsWalk : public testing::DemoWalkTest {
 protected:
  // "Ammortamenti", fifth title of the bar, opened.
  void openAssetsMenu(TmuxSession& session, std::string& screen) {
    for (int i = 0; i < 4; ++i) session.keys({"Right"});
    session.keys({"Down"});
    ASSERT_TRUE(session.waitFor("Dismissione cespiti", kScreenWait, &screen)) << screen;
  }
  // "Tabelle" > "Anagrafica cespiti", asset `code` opened.
  void openAsset(TmuxSession& session, const std::string& code, const char* shown, std::string& screen) {
    openAssetsMenu(session, screen);
    if (HasFatalFailure()) return;
    session.type("t");
    ASSERT_TRUE(session.waitFor("Anagrafica cespiti", kScreenWait, &screen)) << screen;
    session.type("a");
    ASSERT_TRUE(session.waitFor("Cespite :", kScreenWait, &screen)) << screen;
    session.type(code);
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor(shown, kScreenWait, &screen)) << screen;
  }
  bool gone(TmuxSession& session, const std::string& text, std::string& screen) {
    return session.waitUntil([&text](const std::string& s) { return s.find(text) == std::string::npos; },
                             kScreenWait, &screen);
  }
  // The quota of 5,000.00 at 15 % from 1 February to 31 December, as shown.
  std::string expectedQuota() const {
    const int y = std::stoi(year_);
    const int days = (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
    const long long cents = std::llround(5000.0 * 15 * (days - 31) / days);
    char text[32];
    std::snprintf(text, sizeof text, "%lld,%02lld", cents / 100, cents % 100);
    return text;
  }
};

TEST_F(AssetsWalk, AnAssetEnteredDepreciatedAndItsCardPrinted) {
  const std::string qpdf = kob::testing::findInPath("qpdf"), pdftotext = kob::testing::findInPath("pdftotext");
  KOB_REQUIRE_OUTSIDE(!qpdf.empty() && !pdftotext.empty(), "qpdf or pdftotext is not installed");
  placeRecordingOpener();
  if (HasFatalFailure()) return;
  TmuxSession session(tmux_, "kobassets" + std::to_string(::getpid()));
  ASSERT_TRUE(startWithOpener(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  // A new asset: description, protocol, supplier, cost, category; the rest
  // as proposed (inventory = code, service from the protocol date, type "S").
  openAsset(session, "000013", "Costo storico", screen);
  if (HasFatalFailure()) return;
  session.type("TORNIO DI PROVA");
  session.keys({"Enter", "Enter"});
  session.type("000013");
  session.keys({"Enter"});
  session.type("0102" + year_);
  session.keys({"Enter"});
  session.type("000003");
  session.keys({"Enter"});
  session.type("5000");
  session.keys({"Enter", "Enter", "Enter", "Enter", "Enter"});
  session.type("004");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("ATTREZZATURE", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(gone(session, "Costo storico", screen)) << screen;
  ASSERT_TRUE(session.waitFor("Cespite :", kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(gone(session, "Cespite :", screen)) << screen;

  // The run at 31 December, its documents over those of the demo.
  openAssetsMenu(session, screen);
  if (HasFatalFailure()) return;
  session.type("a");
  ASSERT_TRUE(session.waitFor("Ammortamento al :", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("31/12/" + year_), std::string::npos) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Genero le scritture di ammortamento?", kScreenWait, &screen)) << screen;
  session.type("S");
  ASSERT_TRUE(session.waitFor("Sovrascrivere?", kScreenWait, &screen)) << screen;
  session.type("S");
  ASSERT_TRUE(gone(session, "Sovrascrivere?", screen)) << screen;
  EXPECT_EQ(screen.find("ERRORE"), std::string::npos) << screen;

  // The card, from the asset's form, to PDF.
  openAsset(session, "000013", "TORNIO DI PROVA", screen);
  if (HasFatalFailure()) return;
  session.keys({"F5"});
  ASSERT_TRUE(session.waitFor("Crea PDF", kScreenWait, &screen)) << screen;
  session.keys({"Down", "Enter"});
  // The box names the file kept in the documents and asks before opening it.
  ASSERT_TRUE(session.waitFor("Aprirlo ora?", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("/Documents/KOB/001-demo/" + year_), std::string::npos) << screen;
  session.keys({"Enter"});
  for (int i = 0; i < kScreenWait * 10 && readFile(openedLog()).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::string pdf = readFile(openedLog());
  ASSERT_FALSE(pdf.empty()) << session.screen();
  pdf.pop_back();
  auto r = runProcess({qpdf, "--check", pdf}, {}, dir_.str() + "/qpdf.txt", 60);
  EXPECT_EQ(r.exitCode, 0) << readFile(dir_.path() / "qpdf.txt");
  r = runProcess({pdftotext, "-layout", pdf, dir_.str() + "/card.txt"}, {}, dir_.str() + "/pdftotext.txt", 60);
  ASSERT_EQ(r.exitCode, 0) << readFile(dir_.path() / "pdftotext.txt");
  const std::string card = readFile(dir_.path() / "card.txt");
  EXPECT_NE(card.find("REGISTRO BENI AMMORTIZZABILI ANNO: " + year_), std::string::npos) << card;
  EXPECT_NE(card.find("TORNIO DI PROVA"), std::string::npos) << card;
  EXPECT_NE(card.find("Anno " + year_), std::string::npos) << card;
  EXPECT_NE(card.find(expectedQuota()), std::string::npos) << expectedQuota() << "\n" << card;
  session.keys({"Escape"});
  ASSERT_TRUE(gone(session, "TORNIO DI PROVA", screen)) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(gone(session, "Cespite :", screen)) << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();

  const std::string company = root() + "/" + year_ + "/demo.001";
  r = runProcess({kBookCheck, company}, {}, dir_.str() + "/bookcheck.txt", 60);
  ASSERT_FALSE(r.timedOut);
  const std::string report = readFile(dir_.path() / "bookcheck.txt");
  EXPECT_EQ(r.exitCode, 0) << report;
  EXPECT_NE(report.find("Nessuna anomalia"), std::string::npos) << report;
}

}  // namespace
}  // namespace kob::app
