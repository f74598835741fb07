// Walks through the warehouse ledger in a real terminal: the demo data root
// with the warehouse turned on, the program under tmux with a recording
// desktop opener, the administrator's login. "Movimenti" > "Mastrini" >
// "Magazzino" > "Singolo" prints the ledger of the demo's first article to
// a PDF, whose text holds the article's rows and its FIFO and LIFO values.
// Skipped only when tmux or pdftotext is missing (a failure when CI=true).
// Every wait is bounded.
#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixture.h"
#include "tests/app/demo_login.h"
#include "tests/app/warehouse_switch.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using kob::testing::TmuxSession;
namespace fs = std::filesystem;

class StockWalkTest : public testing::DemoWalkTest {
 protected:
  void SetUp() override {
    testing::DemoWalkTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    const fs::path table = fs::path(root()) / year_ / "demo.001" / "tab001.dbf";
    ASSERT_TRUE(testing::switchWarehouseOn(table)) << "A997 not in " << table;
  }
  // The PDF of the ledger kept in the user's documents; "" when none.
  std::string ledgerPdf() const {
    const fs::path kept = dir_.path() / "home" / "Documents" / "KOB" / "001-demo" / year_;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kept, ec))
      if (e.path().filename().string().rfind("mastrmg_001_", 0) == 0 && e.path().extension() == ".pdf")
        return e.path().string();
    return "";
  }
};

TEST_F(StockWalkTest, LedgerOfAnArticleToPdf) {
  const std::string pdftotext = kob::testing::findInPath("pdftotext");
  KOB_REQUIRE_OUTSIDE(!pdftotext.empty(), "pdftotext is not installed");
  placeRecordingOpener();
  TmuxSession session(tmux_, "kobstock" + std::to_string(::getpid()));
  ASSERT_TRUE(startWithOpener(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session.waitFor("Utente: ADMIN", kScreenWait, &screen)) << screen;

  // "Mastrini": "m" opens "Multiplo" first; Escape, and "m" again opens
  // "Magazzino", where "s" is "Singolo".
  session.type("mmm");
  ASSERT_TRUE(session.waitFor("Clienti", kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  // The next key only once the Escape is taken: typed at once, the two
  // would reach the program as Alt+M.
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Clienti") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.type("ms");
  ASSERT_TRUE(session.waitFor("Mastrino di magazzino", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});  // kind M
  session.type("000001");   // full: on to the class flags
  session.keys({"F10"});
  session.keys({"Down", "Enter"});  // PDF
  ASSERT_TRUE(session.waitFor("Aprirlo ora?", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitUntil([&](const std::string& s) {
    return !ledgerPdf().empty() && s.find("Mastrino di magazzino") != std::string::npos;
  }, kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Mastrino di magazzino") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();

  int status = -1;
  const std::string text = kob::testing::runProgram({pdftotext, "-layout", ledgerPdf(), "-"}, status);
  ASSERT_EQ(status, 0) << text;
  EXPECT_NE(text.find("Articolo : 000001"), std::string::npos) << text;
  EXPECT_NE(text.find("Fifo :"), std::string::npos) << text;
  EXPECT_NE(text.find("Lifo :"), std::string::npos) << text;
}

}  // namespace
}  // namespace kob::app
