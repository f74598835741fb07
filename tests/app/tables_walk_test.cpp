// A walk through the code lists and the chart of accounts in a real
// terminal: the demo data root, the program under tmux (128 x 40), the
// company 001 of this year, the administrator's login; then "Archivi" >
// "Tabelle" > "Codici IVA": a code added, the screen left, opened again and
// the code is there; the same with a group of "Archivi" > "Piano dei conti".
// A second walk enters a customer in "Archivi" > "Anagrafiche" > "Clienti"
// and finds it again by VAT number and by name. Skipped only when tmux is
// missing. Every wait is bounded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app_fixture.h"
#include "platform/core/date.h"
#include "platform/core/text.h"
#include "process_runner.h"
#include "vorlan/util/identifiers.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using testing::TempDir;
using kob::testing::TmuxSession;
namespace fs = std::filesystem;


class TablesWalkTest : public testing::DemoWalkTest {
 protected:
  // Starts the program on the demo company of this year and logs in as the
  // administrator; the main menu is shown when it returns.
  void logIn(TmuxSession& session) { testing::logInToDemo(session, year_, kScreenWait); }
};

TEST_F(TablesWalkTest, AVatCodeAndAGroupStayAfterTheScreenIsLeft) {
  TmuxSession session(tmux_, "kobtables" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  logIn(session);
  if (HasFatalFailure()) return;
  // "Archivi" > "Tabelle" > "Codici IVA" (the first item): code 7 added.
  session.type("at");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Codice IVA :", kScreenWait, &screen)) << screen;
  session.type("7");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Natura (fatt. el.)", kScreenWait, &screen)) << screen;
  session.type("IVA PROVA SETTE");
  session.keys({"Enter"});
  session.type("7");
  session.keys({"Enter", "F10"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Natura (fatt. el.)") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Codice IVA :") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  // Opened again, the code is there.
  session.type("at");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Codice IVA :", kScreenWait, &screen)) << screen;
  session.type("7");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("IVA PROVA SETTE", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find(" 7.00"), std::string::npos) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("IVA PROVA SETTE") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.keys({"Escape"});

  // "Archivi" > "Piano dei conti" > "Gruppi": group 77 added, then found.
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Codice IVA :") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.type("ap");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Gruppo :", kScreenWait, &screen)) << screen;
  session.type("77");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Denominazione :", kScreenWait, &screen)) << screen;
  session.type("GRUPPO DI PROVA");
  session.keys({"Enter"});
  session.type("5");
  session.keys({"Enter"});
  session.type("NC");
  session.keys({"Enter", "F10"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Denominazione :") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.type("77");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("GRUPPO DI PROVA", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("Conti supplementari"), std::string::npos) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("GRUPPO DI PROVA") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Gruppo :") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
}

TEST_F(TablesWalkTest, ANewCustomerIsFoundAgainByVatNumberAndByName) {
  TmuxSession session(tmux_, "kobparties" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  logIn(session);
  if (HasFatalFailure()) return;
  std::string screen, vat = "0987654321";
  for (char c = '0'; c <= '9'; ++c)
    if (util::isValidVatNumber(vat + c)) {
      vat += c;
      break;
    }
  const std::string fiscal = std::string("RSSMRA80A01F205") + util::fiscalCodeCheckChar("RSSMRA80A01F205");
  // "Archivi" > "Anagrafiche" > "Clienti": customer 777.
  session.type("aa");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Codice :", kScreenWait, &screen)) << screen;
  session.type("777");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Rag.sociale/Cognome", kScreenWait, &screen)) << screen;
  session.type("ROSSI");
  session.keys({"Enter"});
  session.type("MARIO");
  session.keys({"Enter"});
  // The municipality chosen from the list opened at the typed name.
  session.type("MILANO");
  session.keys({"F2"});
  ASSERT_TRUE(session.waitFor("Selezione comune o stato estero", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("MI ", kScreenWait, &screen)) << screen;
  for (int i = 0; i < 7; ++i) session.keys({"Enter"});  // postal code, address ... PEC
  session.type("F");
  session.keys({"Enter"});
  session.type(vat);
  session.keys({"Enter", "Enter", "Enter"});
  session.type(fiscal);
  session.keys({"Enter", "F10"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Rag.sociale/Cognome") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  // Found again by VAT number (Alt+F2, the list starting at the number's
  // first digits: the demo parties have numbers of their own) ...
  session.type(vat.substr(0, 6));
  session.keys({"M-F2"});
  ASSERT_TRUE(session.waitFor("Partita IVA Ragione sociale", kScreenWait, &screen)) << screen;
  ASSERT_TRUE(session.waitFor(vat + " ROSSI", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("MARIO", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find(fiscal), std::string::npos) << screen;
  EXPECT_NE(screen.find("MILANO"), std::string::npos) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("MARIO") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  // ... and by name: the demo's "ROSSI FORNITURE SRL" shares the beginning,
  // so the list opens there, the new customer first.
  session.type("ROSSI");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("000777 ROSSI", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("MARIO", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find(vat), std::string::npos) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("MARIO") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Codice :") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
}

}  // namespace
}  // namespace kob::app
