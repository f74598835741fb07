// A walk to "Servizio" > "Comunicazioni telematiche" > "Fatturazione
// elettronica" > "Fatture di vendita" > "Importazione massiva" in a real
// terminal: the demo company's issued e-invoices (of its previous year),
// placed in its "vendite" folder under other names and dated into this
// year, are listed, all kept marked, imported as documents of type "VS"
// with the "V/" of their numbers stripped (the credit note "NC/1" is asked
// about and left out); the count is told, the imported files move to
// "vendite/acquisite" and the checker of the books (kob_bookcheck) passes
// on the company folder. Every wait is bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "process_runner.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using kob::testing::TmuxSession;
namespace fs = std::filesystem;

class FelImportWalk : public testing::DemoWalkTest {};

TEST_F(FelImportWalk, TheDemoIssuedInvoicesImportedAsSalesOfAnotherType) {
  const fs::path folder = fs::path(root()) / "ftel" / "001";
  const fs::path sales = folder / "vendite";
  fs::create_directories(sales);
  int placed = 0;
  for (int n = 1; n <= 4; ++n) {
    const fs::path issued = folder / ("IT01234567897_0000" + std::to_string(n) + ".xml");
    if (!fs::exists(issued)) continue;
    // The demo's e-invoices are of its previous year: dated into this one.
    std::string text = readFile(issued);
    const std::string from = "<Data>" + std::to_string(std::stoi(year_) - 1) + "-", to = "<Data>" + year_ + "-";
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    std::ofstream(sales / ("IT01234567897_W000" + std::to_string(n) + ".xml"), std::ios::binary) << text;
    ++placed;
  }
  ASSERT_EQ(placed, 4) << kob::testing::demoToolOutput(year_);

  TmuxSession session(tmux_, "kobfelv" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(openEinvoiceMenu(session, screen));
  ASSERT_TRUE(session.waitFor("Fatture di vendita", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Importazione massiva", kScreenWait, &screen)) << screen;
  for (int i = 0; i < 5; ++i) session.keys({"Down"});
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Selezione fatture da acquisire", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("IT01234567897_W0001.xml"), std::string::npos) << screen;
  session.keys({"F10"});  // every invoice kept marked
  ASSERT_TRUE(session.waitFor("Acquisizione fatture elettroniche di vendita", kScreenWait, &screen)) << screen;
  session.type("VS");
  session.keys({"Enter", "Enter"});
  session.type("V/");
  session.keys({"F10"});
  // The demo's credit note "NC/1" keeps its letters: asked whether to stop, No.
  ASSERT_TRUE(session.waitFor("Rilevato numero fattura (NC/1)", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Sono state acquisite 3 fatture di vendita", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitUntil(
      [](const std::string& s) { return s.find("Sono state acquisite") == std::string::npos; }, kScreenWait, &screen))
      << screen;
  for (int i = 0; i < 4; ++i) session.keys({"Escape"});

  for (int n = 1; n <= 3; ++n) {
    const std::string name = "IT01234567897_W000" + std::to_string(n) + ".xml";
    EXPECT_FALSE(fs::exists(sales / name)) << name;
    EXPECT_TRUE(fs::exists(sales / "acquisite" / name)) << name;
  }
  EXPECT_TRUE(fs::exists(sales / "IT01234567897_W0004.xml")) << "left out: stays to import";
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::app
