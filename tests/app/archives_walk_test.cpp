// A walk through the archive keeping of "Servizio" in a real terminal on the
// demo data, as a person does it with the arrows and the letters the menus
// take: "Ricostruzione archivi" asks and then shows the tables to tick,
// "Aggiornamento procedura" says the update site is not set, "Gestione
// azienda" > "Copia azienda" > "Selettiva" shows the copy form, "Utilit\xE0"
// > "Numerazione registri" and "Migrazione piano dei conti" show their
// forms; each one is left with Esc back to the menu. Every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app_fixture.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using kob::testing::TmuxSession;

class ArchivesWalk : public testing::DemoWalkTest {
 protected:
  // From the menu bar to the pull-down of "Servizio" (several titles of the
  // bar begin with "S": the arrows reach it).
  bool openService(TmuxSession& session, std::string& screen) const {
    for (int i = 0; i < 5; ++i) session.keys({"Right"});
    session.keys({"Down"});
    if (!session.waitFor("Ricostruzione archivi", kScreenWait, &screen)) return false;
    session.settle();
    return true;
  }
  // Into the sub-menu "Utilit\xE0" of "Servizio".
  bool openUtilities(TmuxSession& session, std::string& screen) const {
    if (!openService(session, screen)) return false;
    session.type("u");
    if (!session.waitFor("Migrazione piano dei conti", kScreenWait, &screen)) return false;
    session.settle();
    return true;
  }
  // Esc out of a screen and out of the menus, back to the bar.
  bool leave(TmuxSession& session, std::string& screen, int escapes) const {
    for (int i = 0; i < escapes; ++i) session.keys({"Escape"});
    return backToMenu(session, screen);
  }
};

TEST_F(ArchivesWalk, EveryServiceScreenShowsAndEscGoesBack) {
  TmuxSession session(tmux_, "kobarch" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  // The rebuild: its question, then the tables to tick.
  ASSERT_TRUE(openService(session, screen)) << screen;
  session.type("r");
  ASSERT_TRUE(session.waitFor("ricostruzione degli archivi?", kScreenWait, &screen)) << screen;
  session.settle();
  session.type("s");
  ASSERT_TRUE(session.waitFor("Selezione archivi", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("Piano dei conti"), std::string::npos) << screen;
  session.settle();
  ASSERT_TRUE(leave(session, screen, 4)) << screen;

  // The update: no site in the demo's settings.
  ASSERT_TRUE(openService(session, screen)) << screen;
  session.keys({"Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(session.waitFor("Indirizzo del sito degli aggiornamenti non impostato", kScreenWait, &screen)) << screen;
  session.settle();
  session.keys({"Enter"});
  ASSERT_TRUE(leave(session, screen, 3)) << screen;

  // The selective copy of a company.
  ASSERT_TRUE(openService(session, screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Cancella azienda", kScreenWait, &screen)) << screen;
  session.settle();
  session.keys({"Down", "Down", "Enter"});
  ASSERT_TRUE(session.waitFor("Selettiva", kScreenWait, &screen)) << screen;
  session.settle();
  session.type("s");
  ASSERT_TRUE(session.waitFor("Copia archivi azienda", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("Drive sorgente :"), std::string::npos) << screen;
  session.settle();
  ASSERT_TRUE(leave(session, screen, 6)) << screen;

  // The numbering of the books' pages.
  ASSERT_TRUE(openUtilities(session, screen)) << screen;
  session.type("n");
  ASSERT_TRUE(session.waitFor("Anno vidimaz.", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("Numerazione registri"), std::string::npos) << screen;
  session.settle();
  ASSERT_TRUE(leave(session, screen, 4)) << screen;

  // The migration of the chart of accounts.
  ASSERT_TRUE(openUtilities(session, screen)) << screen;
  session.type("m");
  ASSERT_TRUE(session.waitFor("Nome azienda   :", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("Migrazione piano dei conti"), std::string::npos) << screen;
  session.settle();
  ASSERT_TRUE(leave(session, screen, 4)) << screen;

  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
}

}  // namespace
}  // namespace kob::app
