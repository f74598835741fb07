// A walk to "Servizio" > "Comunicazioni telematiche" > "Fatturazione
// elettronica" > "Fatture di vendita" > "Registro" in a real terminal on the
// demo data (its sales with their generated e-invoices): the list shows the
// documents with their dates and customers, F5 turns the first one into a
// page that the desktop opener (here a script that records what it is
// given) is asked to open, and Esc leaves the list and erases the working
// files. Every wait is bounded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "platform/core/text.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using kob::testing::TmuxSession;
namespace fs = std::filesystem;

class ExchangeWalk : public testing::DemoWalkTest {};

TEST_F(ExchangeWalk, TheSalesRegisterListsTheDemoInvoicesAndF5OpensOneAsAPage) {
  placeRecordingOpener();
  if (HasFatalFailure()) return;

  TmuxSession session(tmux_, "kobxreg" + std::to_string(::getpid()));
  // The opener is found on the program's PATH, and only with a desktop.
  ASSERT_TRUE(startWithOpener(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(openEinvoiceMenu(session, screen));
  ASSERT_TRUE(session.waitFor("Fatture di vendita", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Acquisizione ricevute", kScreenWait, &screen)) << screen;
  session.type("r");
  ASSERT_TRUE(session.waitFor("Registro fatture elettroniche di vendita", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("ROSSI FORNITURE"), std::string::npos) << screen;
  EXPECT_NE(screen.find("V  000001"), std::string::npos) << screen;

  const fs::path page = fs::path(root()) / "ftel" / "001" / "fattura.xml.html";
  // The opener gets the page the program wrote (the data root as the
  // program holds it, whose letters may differ in case from ours).
  const std::string asked = openWithF5(session, screen);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(upperAscii(asked), upperAscii(page.string()));
  EXPECT_NE(readFile(asked).find("Fattura elettronica"), std::string::npos) << asked;

  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil(
      [](const std::string& s) { return s.find("Registro fatture elettroniche di vendita") == std::string::npos; },
      kScreenWait, &screen))
      << screen;
  EXPECT_FALSE(fs::exists(asked));
  EXPECT_FALSE(fs::exists(asked.substr(0, asked.size() - 5)));
}

}  // namespace
}  // namespace kob::app
