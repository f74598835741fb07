// A walk to "Servizio" > "Comunicazioni telematiche" in a real terminal on
// the demo data: "Comunicazione annuale IVA" > "Dati intermediario" stores
// the intermediary (a company: its name asked by the second form) and shows
// it again when reopened; "Nuovo spesometro" > "Variazione status
// comunicazioni" > "Azienda corrente" makes the demo company's
// communication ready, and "Situazione comunicazioni" lists it so. Every
// wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app_fixture.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using kob::testing::TmuxSession;
using testing::readFile;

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
  // "Dati intermediario": a company of a valid fiscal code, its name on
  // the second form.
  void typeIntermediary(TmuxSession& session) const {
    std::string screen;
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
    session.keys({"Escape", "Escape", "Escape", "Escape"});
    ASSERT_TRUE(backToMenu(session, screen)) << screen;
  }
  // The records of a fixed-record tax file: each of 1,900 characters, the
  // last three "A", CR, LF; a failure names the first that is not.
  static std::vector<std::string> records(const std::string& file) {
    std::vector<std::string> out;
    EXPECT_EQ(file.size() % 1900, 0u) << file.size();
    for (size_t at = 0; at + 1900 <= file.size(); at += 1900) {
      const std::string r = file.substr(at, 1900);
      EXPECT_EQ(r.substr(1897), "A\r\n") << "record " << out.size() + 1;
      EXPECT_EQ(r.substr(0, 1897).find_first_of("\r\n"), std::string::npos) << "record " << out.size() + 1;
      out.push_back(r);
    }
    return out;
  }
  static std::string padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }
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

// The demo company's annual VAT communication made ready: it takes the
// company's identity from its card (VAT number and fiscal code 01234567897,
// "AZIENDA DIMOSTRATIVA", activity 620100) and the file written has the
// sender's, the company's and the closing record, each of 1,900 characters.
TEST_F(TaxFilesWalk, TheAnnualVatFileCarriesTheDemoCompanysIdentity) {
  TmuxSession session(tmux_, "kobivc" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  typeIntermediary(session);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(openCommunication(session, "c", "Dati intermediario", screen)) << screen;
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

  ASSERT_TRUE(openCommunication(session, "c", "Dati intermediario", screen)) << screen;
  session.type("g");
  ASSERT_TRUE(session.waitFor("Elaborazione definitiva", kScreenWait, &screen)) << screen;
  settle();
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Operazione eseguita correttamente", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("demo.001"), std::string::npos) << screen;
  settle();
  session.keys({"Enter"});
  session.keys({"Escape", "Escape", "Escape", "Escape", "Escape"});
  ASSERT_TRUE(backToMenu(session, screen)) << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();

  const std::string next = std::to_string(std::stoi(year_) + 1).substr(2);
  const std::vector<std::string> file = records(readFile(root() + "/ivatel/IVC" + next));
  ASSERT_EQ(file.size(), 3u);
  EXPECT_EQ(file[0].substr(0, 1) + file[0].substr(15, 5) + file[0].substr(22, 16), "AIVC1001234567897     ");
  const std::string& b = file[1];
  EXPECT_EQ(b.substr(0, 17), "B01234567897     ");
  EXPECT_EQ(b.substr(90, 60), padded("AZIENDA DIMOSTRATIVA", 60));
  EXPECT_EQ(b.substr(198, 17), "01234567897620100") << "VAT number and activity code";
  EXPECT_EQ(file[2][0], 'Z');
}

// June's VAT F24 form of the demo company sent: its record "M" carries the
// legal representative with the town and postcode of the residence typed
// on the company card (Milan, 20121) and the town of birth.
TEST_F(TaxFilesWalk, TheF24FileCarriesTheRepresentativesTownAndPostcode) {
  TmuxSession session(tmux_, "kobf24" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  typeIntermediary(session);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(openCommunication(session, "d", "Situazione deleghe", screen)) << screen;
  session.type("g");
  ASSERT_TRUE(session.waitFor("Dalla data", kScreenWait, &screen)) << screen;
  settle();
  session.type("0107" + year_);
  session.keys({"Enter"});
  session.type("3107" + year_);
  session.keys({"Enter", "F10"});
  ASSERT_TRUE(session.waitFor("Operazione eseguita correttamente", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("demo.001"), std::string::npos) << screen;
  settle();
  session.keys({"Enter"});
  // No control program is set up on the walk's machine: the file is kept
  // unchecked, and the user told so.
  ASSERT_TRUE(session.waitFor("Programma di controllo non configurato", kScreenWait, &screen)) << screen;
  settle();
  session.keys({"Enter"});
  session.keys({"Escape", "Escape", "Escape", "Escape", "Escape"});
  ASSERT_TRUE(backToMenu(session, screen)) << screen;
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();

  std::string path;
  for (const auto& e : std::filesystem::directory_iterator(root() + "/f24tel"))
    if (e.path().filename().string().starts_with("F24_")) path = e.path().string();
  ASSERT_FALSE(path.empty());
  const std::vector<std::string> file = records(readFile(path));
  std::string m;
  for (const std::string& r : file)
    if (r[0] == 'M') m = r;
  ASSERT_FALSE(m.empty());
  EXPECT_NE(m.find("1RSSMRA70A01H501S1" + padded("ROSSI", 24) + padded("MARIO", 20) + "M"), std::string::npos) << m;
  EXPECT_NE(m.find(padded("ROMA", 40) + "RM" + padded("MILANO", 40) + "MI" + "20121" + padded("VIA VERDI 2", 35)),
            std::string::npos)
      << m;
}

}  // namespace
}  // namespace kob::app
