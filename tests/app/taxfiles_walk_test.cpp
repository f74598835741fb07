// A walk to "Servizio" > "Comunicazioni telematiche" in a real terminal on
// the demo data: "Comunicazione annuale IVA" > "Dati intermediario" stores
// the intermediary (a company: its name asked by the second form) and shows
// it again when reopened; "Nuovo spesometro" > "Variazione status
// comunicazioni" > "Azienda corrente" makes the demo company's
// communication ready, and "Situazione comunicazioni" lists it so. Every
// wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app_fixture.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using kob::testing::TmuxSession;

class TaxFilesWalk : public testing::DemoWalkTest {
 protected:
  // From the menu bar to the pull-down of "Comunicazioni telematiche" and
  // its entry of letter `letter`, whose first item is `first`.
  bool openCommunication(TmuxSession& session, const char* letter, const char* first, std::string& screen) const {
    for (int i = 0; i < 5; ++i) session.keys({"Right"});
    session.keys({"Down"});
    if (!session.waitFor("Comunicazioni telematiche", kScreenWait, &screen)) return false;
    settle();
    session.type("c");
    if (!session.waitFor("Nuovo spesometro", kScreenWait, &screen)) return false;
    settle();
    session.type(letter);
    if (!session.waitFor(first, kScreenWait, &screen)) return false;
    settle();
    return true;
  }
};

TEST_F(TaxFilesWalk, TheIntermediaryIsStoredAndTheDemoCommunicationMadeReady) {
  TmuxSession session(tmux_, "kobtaxf" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  // The intermediary, a company.
  ASSERT_TRUE(openCommunication(session, "c", "Dati intermediario", screen)) << screen;
  session.type("d");
  ASSERT_TRUE(session.waitFor("DATI INTERMEDIARIO CHE EFFETTUA", kScreenWait, &screen)) << screen;
  settle();
  session.type("01234567897");
  session.keys({"Down"});
  session.type("N");
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Denominazione", kScreenWait, &screen)) << screen;
  settle();
  session.type("STUDIO DEMO SRL");
  session.keys({"F10"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Denominazione") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  // Reopened, it shows what was stored.
  session.keys({"Escape", "Escape", "Escape", "Escape"});
  ASSERT_TRUE(backToMenu(session, screen)) << screen;
  ASSERT_TRUE(openCommunication(session, "c", "Dati intermediario", screen)) << screen;
  session.type("d");
  ASSERT_TRUE(session.waitFor("01234567897", kScreenWait, &screen)) << screen;
  settle();
  session.keys({"Escape"});
  session.keys({"Escape", "Escape", "Escape", "Escape"});
  ASSERT_TRUE(backToMenu(session, screen)) << screen;

  // The demo company's multi-purpose communication made ready.
  ASSERT_TRUE(openCommunication(session, "n", "Stampa modello", screen)) << screen;
  session.type("v");
  ASSERT_TRUE(session.waitFor("Azienda corrente", kScreenWait, &screen)) << screen;
  settle();
  session.type("a");
  ASSERT_TRUE(session.waitFor("Attualmente la comunicazione risulta essere", kScreenWait, &screen)) << screen;
  settle();
  session.type("p");
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Attualmente la comunicazione") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.keys({"Escape", "Escape", "Escape", "Escape", "Escape"});
  ASSERT_TRUE(backToMenu(session, screen)) << screen;

  // The situation lists it ready.
  ASSERT_TRUE(openCommunication(session, "n", "Stampa modello", screen)) << screen;
  session.keys({"Down", "Enter"});
  ASSERT_TRUE(session.waitFor("Responsabile", kScreenWait, &screen)) << screen;
  settle();
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Situazione comunicazioni ai fini IVA", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("demo.001       01234567897      PRONTA"), std::string::npos) << screen;
  EXPECT_NE(screen.find("pilota.999                      NON PRONTA"), std::string::npos) << screen;
  settle();
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitFor("Stampo la situazione?", kScreenWait, &screen)) << screen;
  settle();
  session.type("n");
  session.keys({"Escape", "Escape", "Escape", "Escape", "Escape"});
  ASSERT_TRUE(backToMenu(session, screen)) << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
}

}  // namespace
}  // namespace kob::app
