// A walk through "Movimenti" > "Prima Nota" in a real terminal for a sales
// invoice: the demo data root (with its journal and invoices), the program
// under tmux (128 x 40), the company 001 of this year, the administrator's
// login; a sales invoice of two VAT rates typed in the header form and the
// VAT grid and saved with F10, opened again by its number with its header
// and rows there and saved again; then the checker of the books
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

const std::string kKob = KOB_BINARY_DIR "/app/kob";
const std::string kDemoData = KOB_BINARY_DIR "/tools/demodata/kob_demodata";
const std::string kBookCheck = KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck";
constexpr int kScreenWait = 60;  // seconds; the program runs under the sanitizers

class InvoiceWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmux_ = kob::testing::findInPath("tmux");
    KOB_REQUIRE_OUTSIDE(!tmux_.empty(), "tmux is not installed");
    ASSERT_TRUE(fs::exists(kKob)) << kKob;
    ASSERT_TRUE(fs::exists(kDemoData)) << kDemoData;
    year_ = std::to_string(Date::today().year());
    auto r = runProcess({kDemoData, root(), year_}, {}, dir_.str() + "/demodata.txt", 300);
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << readFile(dir_.path() / "demodata.txt");
    fs::create_directories(dir_.path() / "home");
    testing::placeProgram(kKob, program());
    // The wrapper keeps the program's exit code.
    std::ofstream(wrapper()) << "\"$@\"\necho $? > '" << exitFile().string() << "'\n";
  }

  std::string root() const { return dir_.str() + "/dati"; }
  std::string program() const { return dir_.str() + "/bin/kob"; }
  std::string wrapper() const { return dir_.str() + "/run.sh"; }
  fs::path exitFile() const { return dir_.path() / "exit.txt"; }

  // The exit code the wrapper wrote, waiting for it at most `seconds`; -1 when none.
  int exitCode(int seconds) const {
    for (int i = 0; i < seconds * 10; ++i) {
      std::string text = readFile(exitFile());
      if (!text.empty() && text.back() == '\n') return std::stoi(text);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }

  std::string tmux_;
  std::string year_;
  TempDir dir_;
};

TEST_F(InvoiceWalkTest, ASalesInvoiceOfTwoRatesSavedAndOpenedAgain) {
  TmuxSession session(tmux_, "kobinvoice" + std::to_string(::getpid()));
  ASSERT_TRUE(session.start({"/bin/sh", wrapper(), program(), "/D:" + root()}, 128, 40,
                            {"HOME=" + dir_.str() + "/home"}));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session.waitFor("Utente: ADMIN", kScreenWait, &screen)) << screen;

  auto gone = [&](const std::string& text) {
    return session.waitUntil([&text](const std::string& s) { return s.find(text) == std::string::npos; },
                             kScreenWait, &screen);
  };
  // A new sales invoice "V" with the proposed number (the demo holds three)
  // on 15 March: the customer, a description, then the VAT grid.
  session.type("mp");
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;
  session.type("V");
  session.keys({"Enter", "Enter"});
  session.type("1503" + year_);
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Cliente :", kScreenWait, &screen)) << screen;
  session.type("000001");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("ROSSI FORNITURE", kScreenWait, &screen)) << screen;
  session.type("VENDITA DI PROVA");
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Imponibile", kScreenWait, &screen)) << screen;
  for (auto [code, amount] : {std::pair{"22", "1000"}, {"10", "500"}}) {
    session.type("G500101");
    session.keys({"Enter"});  // no sub-account
    session.type(code);
    session.keys({"Enter"});
    session.type(amount);
    session.keys({"Enter", "Enter"});
  }
  ASSERT_TRUE(session.waitFor("500,00", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(gone("Imponibile")) << screen;
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;

  // Opened again by its number: the header and the rows are there.
  session.type("V");
  session.keys({"Enter"});
  session.type("4");
  session.keys({"Enter", "Enter", "F10"});
  ASSERT_TRUE(session.waitFor("VENDITA DI PROVA", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Imponibile", kScreenWait, &screen)) << screen;
  ASSERT_TRUE(session.waitFor("1.000,00", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("220,00"), std::string::npos) << screen;
  EXPECT_NE(screen.find("50,00"), std::string::npos) << screen;
  session.keys({"F10"});  // saved again unchanged
  ASSERT_TRUE(gone("Imponibile")) << screen;
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(gone("Documento :")) << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();

  const std::string company = root() + "/" + year_ + "/demo.001";
  auto r = runProcess({kBookCheck, company}, {}, dir_.str() + "/bookcheck.txt", 60);
  ASSERT_FALSE(r.timedOut);
  const std::string report = readFile(dir_.path() / "bookcheck.txt");
  EXPECT_EQ(r.exitCode, 0) << report;
  EXPECT_NE(report.find("Nessuna anomalia"), std::string::npos) << report;
}

}  // namespace
}  // namespace kob::app
