// A walk through the service utilities in a real terminal: the demo data
// root, the program under tmux (128 x 40), the company 001 of this year, the
// administrator's login; then "Servizio" > "Utilità" > "Recupero archivi
// esterni" refuses a name that is not an importer ("UPG33"), and
// "Numerazione registri" shows its form preset with the company's name and
// is left with Esc. The books checker finds nothing afterwards. Skipped only
// when tmux is missing. Every wait is bounded.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "process_runner.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using kob::testing::TmuxSession;

const std::string kBookCheck = KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck";

class ArchivesWalkTest : public testing::DemoWalkTest {};

TEST_F(ArchivesWalkTest, AnOtherNameIsNoImporterAndThePageNumberingFormOpens) {
  TmuxSession session(tmux_, "kobarchives" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session.waitFor("Utente: ADMIN", kScreenWait, &screen)) << screen;

  session.type("sur");  // "Servizio" > "Utilità" > "Recupero archivi esterni"
  ASSERT_TRUE(session.waitFor("Nome programma :", kScreenWait, &screen)) << screen;
  session.type("UPG33");
  session.keys({"Enter", "F10"});
  ASSERT_TRUE(session.waitFor("Programma UPG33 non previsto", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("non previsto") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;

  session.type("sun");  // "Servizio" > "Utilità" > "Numerazione registri"
  ASSERT_TRUE(session.waitFor("Larghezza stampe :", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("Dalla pagina     :"), std::string::npos) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Larghezza stampe :") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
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
