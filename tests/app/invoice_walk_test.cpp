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

class InvoiceWalkTest : public testing::DemoWalkTest {};

TEST_F(InvoiceWalkTest, ASalesInvoiceOfTwoRatesSavedAndOpenedAgain) {
  TmuxSession session(tmux_, "kobinvoice" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session.waitFor("Utente: ADMIN", kScreenWait, &screen)) << screen;

  auto gone = [&](const std::string& text) {
    return session.waitUntil([&text](const std::string& s) { return s.find(text) == std::string::npos; },
                             kScreenWait, &screen);
  };
  // A new sales invoice "V" with the proposed number (the demo holds five,
  // the last of 25 April) on 15 May: the customer, a description, then the
  // VAT grid.
  session.type("mp");
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;
  session.type("V");
  session.keys({"Enter", "Enter"});
  session.type("1505" + year_);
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

  // Opened again by its number (after the demo's five sales and the one of
  // its NSO order): the header and the rows are there.
  session.type("V");
  session.keys({"Enter"});
  session.type("7");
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

  expectSoundBooks();
}

}  // namespace
}  // namespace kob::app
