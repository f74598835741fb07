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
#include "tests/books/vat/xmllint_check.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using kob::testing::TmuxSession;
using testing::readFile;
using testing::runProcess;

class TaxFilesWalk : public testing::DemoWalkTest {
 protected:
  // From the menu bar to the pull-down of "Comunicazioni telematiche" and
  // its entry of letter `letter`, whose first item is `first`.
  bool openCommunication(TmuxSession& session, const char* letter, const char* first, std::string& screen) const {
    for (int i = 0; i < 5; ++i) session.keys({"Right"});
    session.keys({"Down"});
    if (!session.waitFor("Comunicazioni telematiche", kScreenWait, &screen)) return false;
    session.settle();
    session.type("c");
    if (!session.waitFor("Nuovo spesometro", kScreenWait, &screen)) return false;
    session.settle();
    session.type(letter);
    if (!session.waitFor(first, kScreenWait, &screen)) return false;
    session.settle();
    return true;
  }
  // "Dati intermediario": a company of a valid fiscal code, its name on
  // the second form.
  void typeIntermediary(TmuxSession& session) const {
    std::string screen;
    ASSERT_TRUE(openCommunication(session, "c", "Dati intermediario", screen)) << screen;
    session.type("d");
    ASSERT_TRUE(session.waitFor("DATI INTERMEDIARIO CHE EFFETTUA", kScreenWait, &screen)) << screen;
    session.settle();
    session.type("01234567897");
    session.keys({"Down"});
    session.type("N");
    session.keys({"F10"});
    ASSERT_TRUE(session.waitFor("Denominazione", kScreenWait, &screen)) << screen;
    session.settle();
    session.type("STUDIO DEMO SRL");
    session.keys({"F10"});
    ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Denominazione") == std::string::npos; },
                                  kScreenWait, &screen))
        << screen;
    session.keys({"Escape", "Escape", "Escape", "Escape"});
    ASSERT_TRUE(backToMenu(session, screen)) << screen;
  }
  // From the menu to form "regiva": "Registro IVA", "Per competenza",
  // "Registri IVA e liquidazione".
  void openSettlementForm(TmuxSession& session) const {
    std::string screen;
    session.keys({"Right", "Right", "Down"});
    ASSERT_TRUE(session.waitFor("Registro IVA", kScreenWait, &screen)) << screen;
    session.settle();
    session.type("r");
    ASSERT_TRUE(session.waitFor("Per competenza", kScreenWait, &screen)) << screen;
    session.settle();
    session.type("p");
    ASSERT_TRUE(session.waitFor("Registri IVA e liquidazione", kScreenWait, &screen)) << screen;
    session.settle();
  }
  // On the F4 form of a communication: `enters` fields passed as they are,
  // an advance of 100,00 with its method "1", the new figure to pay
  // `expected` shown, F10; then back to the menu and "Esci".
  void typeAdvanceAndLeave(TmuxSession& session, int enters, const char* expected) {
    std::string screen;
    for (int i = 0; i < enters; ++i) session.keys({"Enter"});
    session.type("100");
    session.keys({"Enter"});
    session.type("1");  // the method, open once the advance is typed
    session.settle();
    ASSERT_TRUE(session.waitFor(expected, kScreenWait, &screen)) << screen;
    session.keys({"F10"});
    ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Saldo liquidazione") == std::string::npos; },
                                  kScreenWait, &screen))
        << screen;
    session.settle();
    session.keys({"Escape", "Escape", "Escape", "Escape", "Escape"});
    ASSERT_TRUE(backToMenu(session, screen)) << screen;
    session.type("e");  // "Esci"
    EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();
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

  // On form "regiva" (open): the final settlement of `month` over every
  // register, the previous period's credit recovered with F8 when
  // `recover`; the print made as a PDF, the page count left as it is.
  void settleMonth(TmuxSession& session, int month, bool recover) const { settlePeriod(session, month, month, recover); }
  // The same from the first day of month `first` to the last of `last`.
  void settlePeriod(TmuxSession& session, int first, int last, bool recover) const {
    std::string screen;
    auto mm = [](int month) { return (month < 10 ? "0" : "") + std::to_string(month); };
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    session.type("01" + mm(first) + year_);
    if (recover) session.keys({"F8"});
    session.keys({"Enter"});
    session.type(std::to_string(days[last - 1]) + mm(last) + year_);
    session.keys({"Enter", "Enter", "Enter", "Enter"});
    session.type("S");  // only the settlement
    session.keys({"Enter", "C-y", "Enter", "Enter", "Enter"});  // every register
    session.type("S");  // final: the communication's data
    session.settle();
    session.keys({"F10"});
    // A side without documents in the month is said first.
    int seen;
    while ((seen = session.waitForAny({"Non esistono movimenti", "Selezionare il tipo di report"}, kScreenWait, &screen)) == 0) {
      session.settle();
      session.keys({"Enter"});
      ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Non esistono movimenti") == std::string::npos; },
                                    kScreenWait, &screen))
          << screen;
    }
    ASSERT_EQ(seen, 1) << screen;
    session.settle();
    session.keys({"Down", "Enter"});  // "Crea PDF"
    ASSERT_TRUE(session.waitFor("Il file \xC3\xA8 stato creato", kScreenWait, &screen)) << screen;
    session.settle();
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("aggiornare il numero delle pagine", kScreenWait, &screen)) << screen;
    session.settle();
    session.type("N");
    ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("aggiornare il numero") == std::string::npos; },
                                  kScreenWait, &screen))
        << screen;
    session.settle();
    screen = session.screen();
    ASSERT_EQ(screen.find("ERRORE"), std::string::npos) << screen;
    ASSERT_EQ(screen.find("ATTENZIONE"), std::string::npos) << screen;
  }

  // "Servizio" > "Gestione azienda" > "Anagrafica azienda": the card's
  // settlement regime ("Liquidazione IVA (M/T/A)") set to quarterly and
  // saved with F10, as a user does.
  void makeQuarterly(TmuxSession& session) const {
    std::string screen;
    for (int i = 0; i < 5; ++i) session.keys({"Right"});
    session.keys({"Down"});
    ASSERT_TRUE(session.waitFor("Gestione azienda", kScreenWait, &screen)) << screen;
    session.settle();
    session.keys({"Enter"});  // "Gestione azienda", the first entry
    ASSERT_TRUE(session.waitFor("Anagrafica azienda", kScreenWait, &screen)) << screen;
    session.settle();
    session.type("a");
    const std::string regime = "Liquidazione IVA (M/T/A)          : ";
    ASSERT_TRUE(session.waitFor(regime + "M", kScreenWait, &screen)) << screen;
    session.settle();
    // Up from the first field: gbckp, colsta, giosca, dipend, perdfc,
    // xbrlinst, gesmag (the administrator's), tipocassa, ivasos, gpart,
    // ivacom, ammdef, ivaper, pagiva, ivalmt.
    for (int i = 0; i < 15; ++i) session.keys({"Up"});
    session.type("T");
    ASSERT_TRUE(session.waitFor(regime + "T", kScreenWait, &screen)) << screen;
    session.settle();
    session.keys({"F10"});
    ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Ultima pagina libro giornale") == std::string::npos; },
                                  kScreenWait, &screen))
        << screen;
    ASSERT_EQ(screen.find("ERRORE"), std::string::npos) << screen;
    session.keys({"Escape", "Escape", "Escape", "Escape"});
    ASSERT_TRUE(backToMenu(session, screen)) << screen;
  }
  // The text (pdftotext -layout) of the settlement print kept as a PDF in
  // the user's documents whose period ends on `last` ("30/06/2026"); empty
  // when none does.
  std::string settlementPrint(const std::string& pdftotext, const std::string& last) const {
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.path() / "home")) {
      if (e.path().extension() != ".pdf") continue;
      const std::string out = dir_.str() + "/print" + std::to_string(++n) + ".txt";
      const auto r = runProcess({pdftotext, "-layout", e.path().string(), out}, {}, dir_.str() + "/pdftotext.txt", 60);
      EXPECT_EQ(r.exitCode, 0) << readFile(dir_.path() / "pdftotext.txt");
      const std::string text = readFile(out);
      if (text.find("RIEPILOGO IVA") != std::string::npos && text.find("alla data " + last) != std::string::npos) return text;
    }
    return "";
  }
  // The line of `text` that holds `label`, its spaces squeezed to one.
  static std::string lineWith(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    if (at == std::string::npos) return "";
    const size_t from = text.rfind('\n', at), to = text.find('\n', at);
    std::string line, raw = text.substr(from == std::string::npos ? 0 : from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
    for (char c : raw)
      if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }

  // The stored text of the settlement communication `key` of the demo
  // company, read by Python's dbfread from the register table.
  std::string storedCommunication(const std::string& key) const {
    const std::string out = dir_.str() + "/liq_" + key + ".txt";
    const auto r = runProcess({"/usr/bin/python3", "-c",
                               "import sys, dbfread\n"
                               "for r in dbfread.DBF(sys.argv[1], encoding='latin-1'):\n"
                               "    if r['PROTINV'].strip() == sys.argv[2]: sys.stdout.write(r['FILEXML'])\n",
                               root() + "/" + year_ + "/demo.001/liq001.dbf", key},
                              {}, out, 60);
    EXPECT_EQ(r.exitCode, 0) << readFile(out);
    return readFile(out);
  }
  // A communication of the current year as the 2017 format writes it:
  // the only schema at hand is the 2017 one, and the later format differs
  // from it in the supply code ("IVP18"), the module's number and the
  // advance's method alone, so with those put back as 2017 has them
  // everything else is checked against it.
  static std::string as2017(std::string xml) {
    const std::string code = "<iv:CodiceFornitura>IVP18<";
    if (const size_t at = xml.find(code); at != std::string::npos) xml.replace(at, code.size(), "<iv:CodiceFornitura>IVP17<");
    for (const std::string element : {"iv:NumeroModulo", "iv:Metodo"}) {
      const size_t from = xml.find("<" + element + ">"), to = xml.find("</" + element + ">");
      if (from != std::string::npos && to != std::string::npos) xml.erase(from, to + element.size() + 3 - from);
    }
    return xml;
  }
  // The module of a stored communication, from "<iv:Modulo>" to its end.
  static std::string moduleOf(const std::string& xml) {
    const size_t from = xml.find("<iv:Modulo>"), to = xml.find("</iv:Modulo>");
    return from == std::string::npos || to == std::string::npos ? std::string() : xml.substr(from, to + 12 - from);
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
  session.settle();
  session.type("01234567897");
  session.keys({"Down"});
  session.type("N");
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Denominazione", kScreenWait, &screen)) << screen;
  session.settle();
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
  session.settle();
  session.keys({"Escape"});
  session.keys({"Escape", "Escape", "Escape", "Escape"});
  ASSERT_TRUE(backToMenu(session, screen)) << screen;

  // The demo company's multi-purpose communication made ready.
  ASSERT_TRUE(openCommunication(session, "n", "Stampa modello", screen)) << screen;
  session.type("v");
  ASSERT_TRUE(session.waitFor("Azienda corrente", kScreenWait, &screen)) << screen;
  session.settle();
  session.type("a");
  ASSERT_TRUE(session.waitFor("Attualmente la comunicazione risulta essere", kScreenWait, &screen)) << screen;
  session.settle();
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
  session.settle();
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Situazione comunicazioni ai fini IVA", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("demo.001       01234567897      PRONTA"), std::string::npos) << screen;
  EXPECT_NE(screen.find("pilota.999                      NON PRONTA"), std::string::npos) << screen;
  session.settle();
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitFor("Stampo la situazione?", kScreenWait, &screen)) << screen;
  session.settle();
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
  session.settle();
  session.type("a");
  ASSERT_TRUE(session.waitFor("Attualmente la comunicazione risulta essere", kScreenWait, &screen)) << screen;
  session.settle();
  session.type("p");
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Attualmente la comunicazione") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  session.keys({"Escape", "Escape", "Escape", "Escape", "Escape"});
  ASSERT_TRUE(backToMenu(session, screen)) << screen;

  ASSERT_TRUE(openCommunication(session, "c", "Dati intermediario", screen)) << screen;
  session.type("g");
  ASSERT_TRUE(session.waitFor("Elaborazione definitiva", kScreenWait, &screen)) << screen;
  session.settle();
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Operazione eseguita correttamente", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("demo.001"), std::string::npos) << screen;
  session.settle();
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
  session.settle();
  session.type("0107" + year_);
  session.keys({"Enter"});
  session.type("3107" + year_);
  session.keys({"Enter", "F10"});
  ASSERT_TRUE(session.waitFor("Operazione eseguita correttamente", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("demo.001"), std::string::npos) << screen;
  session.settle();
  session.keys({"Enter"});
  // No control program is set up on the walk's machine: the file is kept
  // unchecked, and the user told so.
  ASSERT_TRUE(session.waitFor("Programma di controllo non configurato", kScreenWait, &screen)) << screen;
  session.settle();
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

// The demo company's settlements of March, April and May, each made final
// from "Registri IVA e liquidazione" over every register, April's and May's
// with the previous month's credit recovered by F8 (nothing typed). By hand,
// from the demo's VAT:
//   March: purchases 1.040,00 at 22%: VAT deducted 228,80, a credit of 228,80;
//   April: sales 385,00 + 490,00 at 22%: VAT 84,70 + 107,80 = 192,50, less
//          March's credit 228,80: a credit of 36,30;
//   May:   the invoice of 1.000,00 at 22% (220,00) and the month's cash
//          receipts 300,00 at 22%, 50,00 at 10%, 30,00 at 4% (66,00 + 5,00
//          + 1,20): VAT 292,20 on 1.380,00, less April's credit 36,30:
//          255,90 to pay.
// May's communication says so and passes the official schema (of 2017, the
// one at hand: see as2017); changed with F4 in the register by an advance of
// 100,00 with its method "1", it says 155,90 to pay, the advance and the
// method, and still passes the schema.
TEST_F(TaxFilesWalk, TheSettlementCommunicationRecoversTheCreditAndTakesAnAdvance) {
  TmuxSession session(tmux_, "koblipe" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  typeIntermediary(session);
  if (HasFatalFailure()) return;

  openSettlementForm(session);
  if (HasFatalFailure()) return;
  for (const auto& [month, recover] : {std::pair{3, false}, std::pair{4, true}, std::pair{5, true}}) {
    settleMonth(session, month, recover);
    if (HasFatalFailure()) return;
  }
  session.keys({"Escape", "Escape", "Escape", "Escape"});
  ASSERT_TRUE(backToMenu(session, screen)) << screen;

  const std::string yy = year_.substr(2);
  EXPECT_EQ(moduleOf(storedCommunication(yy + "040")),
            "<iv:Modulo><iv:NumeroModulo>1</iv:NumeroModulo><iv:Mese>4</iv:Mese>"
            "<iv:TotaleOperazioniAttive>875,00</iv:TotaleOperazioniAttive><iv:IvaEsigibile>192,50</iv:IvaEsigibile>"
            "<iv:IvaDovuta>192,50</iv:IvaDovuta><iv:CreditoPeriodoPrecedente>228,80</iv:CreditoPeriodoPrecedente>"
            "<iv:ImportoACredito>36,30</iv:ImportoACredito></iv:Modulo>");
  const std::string may = storedCommunication(yy + "050");
  EXPECT_EQ(moduleOf(may),
            "<iv:Modulo><iv:NumeroModulo>1</iv:NumeroModulo><iv:Mese>5</iv:Mese>"
            "<iv:TotaleOperazioniAttive>1380,00</iv:TotaleOperazioniAttive><iv:IvaEsigibile>292,20</iv:IvaEsigibile>"
            "<iv:IvaDovuta>292,20</iv:IvaDovuta><iv:CreditoPeriodoPrecedente>36,30</iv:CreditoPeriodoPrecedente>"
            "<iv:ImportoDaVersare>255,90</iv:ImportoDaVersare></iv:Modulo>");
  KOB_NEEDS_XMLLINT(::kob::test::kIvpSchema);
  EXPECT_EQ(::kob::test::xmllint(as2017(may), ::kob::test::kIvpSchema), 0) << may;

  // The advance, typed on May's communication in the register.
  ASSERT_TRUE(openCommunication(session, "l", "Acquisizione ricevute", screen)) << screen;
  session.type("r");
  ASSERT_TRUE(session.waitFor("Registro liquidazioni IVA", kScreenWait, &screen)) << screen;
  ASSERT_NE(screen.find("Maggio"), std::string::npos) << screen;
  session.settle();
  session.keys({"Down", "Down", "F4"});
  ASSERT_TRUE(session.waitFor("Saldo liquidazione", kScreenWait, &screen)) << screen;
  ASSERT_NE(screen.find("255,90"), std::string::npos) << screen;
  session.settle();
  // The events, then the amounts up to the advance as they are.
  typeAdvanceAndLeave(session, 11, "155,90");
  if (HasFatalFailure()) return;

  const std::string changed = storedCommunication(yy + "050");
  EXPECT_EQ(moduleOf(changed),
            "<iv:Modulo><iv:NumeroModulo>1</iv:NumeroModulo><iv:Mese>5</iv:Mese>"
            "<iv:TotaleOperazioniAttive>1380,00</iv:TotaleOperazioniAttive><iv:IvaEsigibile>292,20</iv:IvaEsigibile>"
            "<iv:IvaDovuta>292,20</iv:IvaDovuta><iv:CreditoPeriodoPrecedente>36,30</iv:CreditoPeriodoPrecedente>"
            "<iv:Metodo>1</iv:Metodo><iv:Acconto>100,00</iv:Acconto><iv:ImportoDaVersare>155,90</iv:ImportoDaVersare>"
            "</iv:Modulo>");
  EXPECT_EQ(::kob::test::xmllint(as2017(changed), ::kob::test::kIvpSchema), 0) << changed;
  expectSoundBooks();
}

// The demo company made quarterly on its card, its settlements of the first
// and the second quarter made final from "Registri IVA e liquidazione" over
// every register, the second with the first's credit recovered by F8
// (nothing typed). By hand, from the demo's VAT:
//   Q1: sales 1.000,00 less the return of 100,00 at 22% (198,00), 250,00 at
//       10% (25,00), 400,00 at 4% (16,00) and the reverse-charge self-invoice
//       1.000,00 (220,00): VAT 459,00; the split-payment sale of 2.000,00
//       counts among the operations only: 4.550,00 in all. Purchases
//       800,00 + 1.040,00 at 22% (404,80) and the reverse-charge 1.000,00
//       (220,00): VAT deducted 624,80; the fuel of 100,00 (VAT not
//       deductible) among the operations only: 2.940,00. A credit of 165,80.
//   Q2: sales 385,00 + 490,00 + 1.000,00 at 22% (84,70 + 107,80 + 220,00)
//       and May's cash receipts 300,00 at 22%, 50,00 at 10%, 30,00 at 4%
//       (66,00 + 5,00 + 1,20): VAT 484,70 on 2.255,00, no purchases; less
//       the first quarter's credit 165,80: 318,90, the quarter's interest of
//       1% 3,19: 322,09 to pay, as the settlement's print says.
// The second quarter's communication says so and passes the official schema
// (of 2017: see as2017); changed with F4 in the register by an advance of
// 100,00 with its method "1", it says 222,09 to pay, the advance and the
// method, and still passes the schema. The books checker finds nothing.
TEST_F(TaxFilesWalk, TheQuarterlyCommunicationRecoversTheFirstQuartersCreditAndTakesAnAdvance) {
  const std::string pdftotext = kob::testing::findInPath("pdftotext");
  KOB_REQUIRE_OUTSIDE(!pdftotext.empty(), "pdftotext is not installed");
  TmuxSession session(tmux_, "kobliq" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;
  typeIntermediary(session);
  if (HasFatalFailure()) return;
  makeQuarterly(session);
  if (HasFatalFailure()) return;

  openSettlementForm(session);
  if (HasFatalFailure()) return;
  settlePeriod(session, 1, 3, false);
  if (HasFatalFailure()) return;
  settlePeriod(session, 4, 6, true);
  if (HasFatalFailure()) return;
  session.keys({"Escape", "Escape", "Escape", "Escape"});
  ASSERT_TRUE(backToMenu(session, screen)) << screen;

  const std::string yy = year_.substr(2);
  EXPECT_EQ(moduleOf(storedCommunication(yy + "210")),
            "<iv:Modulo><iv:NumeroModulo>1</iv:NumeroModulo><iv:Trimestre>1</iv:Trimestre>"
            "<iv:TotaleOperazioniAttive>4550,00</iv:TotaleOperazioniAttive>"
            "<iv:TotaleOperazioniPassive>2940,00</iv:TotaleOperazioniPassive><iv:IvaEsigibile>459,00</iv:IvaEsigibile>"
            "<iv:IvaDetratta>624,80</iv:IvaDetratta><iv:IvaCredito>165,80</iv:IvaCredito>"
            "<iv:ImportoACredito>165,80</iv:ImportoACredito></iv:Modulo>");
  const std::string second = storedCommunication(yy + "220");
  EXPECT_EQ(moduleOf(second),
            "<iv:Modulo><iv:NumeroModulo>1</iv:NumeroModulo><iv:Trimestre>2</iv:Trimestre>"
            "<iv:TotaleOperazioniAttive>2255,00</iv:TotaleOperazioniAttive><iv:IvaEsigibile>484,70</iv:IvaEsigibile>"
            "<iv:IvaDovuta>484,70</iv:IvaDovuta><iv:CreditoPeriodoPrecedente>165,80</iv:CreditoPeriodoPrecedente>"
            "<iv:InteressiDovuti>3,19</iv:InteressiDovuti><iv:ImportoDaVersare>322,09</iv:ImportoDaVersare></iv:Modulo>");
  const std::string print = settlementPrint(pdftotext, "30/06/" + year_);
  ASSERT_FALSE(print.empty()) << "no settlement print of the second quarter";
  EXPECT_EQ(lineWith(print, "IVA Prec. Cre/Deb/Acc"), "IVA Prec. Cre/Deb/Acc: -165,80") << print;
  EXPECT_EQ(lineWith(print, "Interessi trim. 1%"), "Interessi trim. 1% : 3,19") << print;
  EXPECT_EQ(lineWith(print, "IVA+Interessi trim."), "IVA+Interessi trim. : 322,09") << print;
  KOB_NEEDS_XMLLINT(::kob::test::kIvpSchema);
  EXPECT_EQ(::kob::test::xmllint(as2017(second), ::kob::test::kIvpSchema), 0) << second;

  // The advance, typed on the second quarter's communication in the register.
  ASSERT_TRUE(openCommunication(session, "l", "Acquisizione ricevute", screen)) << screen;
  session.type("r");
  ASSERT_TRUE(session.waitFor("Registro liquidazioni IVA", kScreenWait, &screen)) << screen;
  ASSERT_NE(screen.find("2\xC2\xB0 trimestre"), std::string::npos) << screen;
  session.settle();
  session.keys({"Down", "F4"});
  ASSERT_TRUE(session.waitFor("Saldo liquidazione", kScreenWait, &screen)) << screen;
  ASSERT_NE(screen.find("322,09"), std::string::npos) << screen;
  // The quarter's prompt on its own row below the title, not on the line
  // under it.
  EXPECT_NE(screen.find("\xE2\x94\x82 Trimestre                 :  2"), std::string::npos) << screen;
  session.settle();
  // The quarter, the events, then the amounts up to the advance as they are.
  typeAdvanceAndLeave(session, 12, "222,09");
  if (HasFatalFailure()) return;

  const std::string changed = storedCommunication(yy + "220");
  EXPECT_EQ(moduleOf(changed),
            "<iv:Modulo><iv:NumeroModulo>1</iv:NumeroModulo><iv:Trimestre>2</iv:Trimestre>"
            "<iv:TotaleOperazioniAttive>2255,00</iv:TotaleOperazioniAttive><iv:IvaEsigibile>484,70</iv:IvaEsigibile>"
            "<iv:IvaDovuta>484,70</iv:IvaDovuta><iv:CreditoPeriodoPrecedente>165,80</iv:CreditoPeriodoPrecedente>"
            "<iv:InteressiDovuti>3,19</iv:InteressiDovuti><iv:Metodo>1</iv:Metodo><iv:Acconto>100,00</iv:Acconto>"
            "<iv:ImportoDaVersare>222,09</iv:ImportoDaVersare></iv:Modulo>");
  EXPECT_EQ(::kob::test::xmllint(as2017(changed), ::kob::test::kIvpSchema), 0) << changed;
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::app
