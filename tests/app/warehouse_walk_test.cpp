// Walks through the warehouse in a real terminal: the demo data root (its
// April holds two delivery notes still to be invoiced), the program under
// tmux (128 x 40) with a recording desktop opener, the company 001 of this
// year, the administrator's login. "Emissione fattura differita" invoices
// the notes in one definitive run; "Ristampa fatture" prints the sales
// invoices to one PDF, which holds the deferred invoice; then
// the checker of the books (kob_bookcheck) passes on the company folder.
// Skipped only when tmux or pdftotext is missing (a failure when CI=true).
// Every wait is bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "process_runner.h"
#include "tests/app/demo_login.h"
#include "tests/app/warehouse_switch.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using testing::switchWarehouseOn;
using kob::testing::TmuxSession;
namespace fs = std::filesystem;

const std::string kBookCheck = KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck";

// The demo company with its warehouse turned on.
class WarehouseWalkTest : public testing::DemoWalkTest {
 protected:
  void SetUp() override {
    testing::DemoWalkTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    const fs::path table = fs::path(root()) / year_ / "demo.001" / "tab001.dbf";
    ASSERT_TRUE(switchWarehouseOn(table)) << "A997 not in " << table;
  }

  // Waits until `text` is off the screen.
  bool vanished(const TmuxSession& session, const std::string& text, std::string& screen) const {
    return session.waitUntil([&text](const std::string& s) { return s.find(text) == std::string::npos; },
                             kScreenWait, &screen);
  }
  // The checker of the books finds nothing in the demo company.
  void expectSoundBooks() {
    const std::string company = root() + "/" + year_ + "/demo.001";
    auto r = runProcess({kBookCheck, company}, {}, dir_.str() + "/bookcheck.txt", 60);
    ASSERT_FALSE(r.timedOut);
    const std::string report = readFile(dir_.path() / "bookcheck.txt");
    EXPECT_EQ(r.exitCode, 0) << report;
    EXPECT_NE(report.find("Nessuna anomalia"), std::string::npos) << report;
  }

  // The PDF of the reprint kept in the user's documents, once it is
  // written; "" before.
  std::string reprint() const {
    const fs::path kept = dir_.path() / "home" / "Documents" / "KOB" / "001-demo" / year_;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kept, ec))
      if (e.path().extension() == ".pdf" && e.file_size(ec) > 0) return e.path().string();
    return "";
  }
};

TEST_F(WarehouseWalkTest, DeferredInvoicingOfTwoNotesThenTheInvoicesToPdf) {
  const std::string pdftotext = kob::testing::findInPath("pdftotext");
  KOB_REQUIRE_OUTSIDE(!pdftotext.empty(), "pdftotext is not installed");
  placeRecordingOpener();
  TmuxSession session(tmux_, "kobwarehouse" + std::to_string(::getpid()));
  ASSERT_TRUE(startWithOpener(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session.waitFor("Utente: ADMIN", kScreenWait, &screen)) << screen;
  auto gone = [&](const std::string& text) { return vanished(session, text, screen); };

  // "Documenti" > "Fattura" > "Emissione fattura differita": the proposed
  // values (notes of last year and this one, invoices of type "V " dated
  // today, definitive run); every note in the list stays ticked.
  session.type("dfe");
  ASSERT_TRUE(session.waitFor("Bolle dalla data:", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Selezione documenti da trasformare", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Operazione terminata correttamente", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(gone("Operazione terminata correttamente")) << screen;
  ASSERT_TRUE(session.waitFor("Bolle dalla data:", kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(gone("Bolle dalla data:")) << screen;

  // "Ristampa fatture": every sales invoice of type "V " into one PDF.
  session.type("dfr");
  ASSERT_TRUE(session.waitFor("dalla fatt. n.:", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  session.type("1");
  session.keys({"Enter"});
  session.type("999999");
  session.keys({"Enter", "F10"});
  // A note on the company's images missing from its data folder is closed.
  ASSERT_TRUE(session.waitUntil(
      [&](const std::string& s) {
        if (s.find("Immagini non trovate") != std::string::npos || s.find("Aprirlo ora?") != std::string::npos)
          session.keys({"Enter"});
        return !reprint().empty() && s.find("Aprirlo ora?") == std::string::npos && s.find("Immagini non trovate") == std::string::npos &&
               s.find("dalla fatt. n.:") != std::string::npos;
      },
      kScreenWait, &screen))
      << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(gone("dalla fatt. n.:")) << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();

  int status = -1;
  const std::string text = kob::testing::runProgram({pdftotext, "-layout", reprint(), "-"}, status);
  ASSERT_EQ(status, 0) << text;
  EXPECT_NE(text.find("FATTURA DIFFERITA"), std::string::npos) << text;

  expectSoundBooks();
}

// "Prima Nota": a delivery note of two articles typed in the warehouse grid
// and saved with its transport data, opened again by its number with both
// rows there and saved unchanged; the checker passes.
TEST_F(WarehouseWalkTest, ADeliveryNoteOfTwoArticlesSavedAndOpenedAgain) {
  TmuxSession session(tmux_, "kobnote" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session.waitFor("Utente: ADMIN", kScreenWait, &screen)) << screen;
  auto gone = [&](const std::string& text) { return vanished(session, text, screen); };
  auto article = [&](const std::string& code, const std::string& quantity) {
    session.type("M" + code);
    session.keys({"Enter"});
    session.type("22");
    session.keys({"Enter"});
    session.type(quantity);
    session.keys({"Enter", "Enter", "Enter", "Enter"});
  };
  // A new note of type "S" with the proposed number (the demo's three
  // notes hold 1 to 3) and today's date, for the demo's first customer.
  session.type("mp");
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;
  session.type("S");
  session.keys({"Enter", "Enter", "F10"});
  ASSERT_TRUE(session.waitFor("Cliente :", kScreenWait, &screen)) << screen;
  session.type("000001");
  session.keys({"Enter", "F10"});
  ASSERT_TRUE(session.waitFor("Prezzo un.", kScreenWait, &screen)) << screen;
  article("000002", "10");
  ASSERT_TRUE(session.waitFor("MATTONE FORATO", kScreenWait, &screen)) << screen;
  article("000001", "5");
  ASSERT_TRUE(session.waitFor("CEMENTO 25 KG", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Dati trasporto", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(gone("Prezzo un.")) << screen;
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;

  // Opened again by its number: both rows are there; saved unchanged.
  session.type("S");
  session.keys({"Enter"});
  session.type("4");
  session.keys({"Enter", "Enter", "F10"});
  ASSERT_TRUE(session.waitFor("Cliente :", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("MATTONE FORATO", kScreenWait, &screen)) << screen;
  session.keys({"Down"});  // the second row, drawn in full once the cursor is on it
  ASSERT_TRUE(session.waitFor("CEMENTO 25 KG", kScreenWait, &screen)) << screen;
  session.keys({"F10"});  // the note keeps its transport data
  ASSERT_TRUE(gone("Prezzo un.")) << screen;
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(gone("Documento :")) << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();

  expectSoundBooks();
}

}  // namespace
}  // namespace kob::app
