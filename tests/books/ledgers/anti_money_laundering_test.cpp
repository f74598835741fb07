// The anti-money-laundering list over the company folders of the year, run
// from its menu entry as the user does: the form "ivatel", the stop box of a
// company without cash account, the companies left out because the user is
// not one of theirs, and the list printed into a text file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls_fixture.h"

namespace kob::ledgers::test {
namespace {

struct Movement {
  const char* type;
  const char* account;
  double debit, credit;
  const char* descr;
};

class AntiMoneyLaunderingTest : public ControlsTest {
 protected:
  AntiMoneyLaunderingTest() : ControlsTest({"antiric"}, {"ivatel"}) {}
  void SetUp() override {}

  // A company folder of 2026 with its short name, its user "001" (when
  // `user`), the automatic cash account, chart accounts and movements.
  void company(const std::string& folder, const char* code, const char* shortName, bool user, const char* automatic,
               const std::vector<std::pair<const char*, const char*>>& accounts, const std::vector<Movement>& rows) {
    const std::string path = dir + "/dati/2026/" + folder;
    std::filesystem::create_directories(path);
    rt.service<Variables>().setPublic("CODAZ", txt(code));
    rt.settings().defaultPath = path;
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7pdc\xA7mov")}));
    appendAsIs("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("999")}, {"DESCR", txt(shortName)}});
    if (user) appendAsIs("tabe", {{"TIPO", txt("$")}, {"CODICE", txt("001")}, {"DESCR", txt("MARIO")}});
    appendAsIs("tabe", {{"TIPO", txt("U")}, {"CODICE", txt("001")}, {"DESCR", txt("G")}, {"FILLER", txt(automatic)}});
    for (const auto& [c, name] : accounts) appendAsIs("pdc", {{"CODICE", txt(c)}, {"DENOMI", txt(name)}});
    int n = 0;
    for (const Movement& m : rows)
      appendAsIs("mov", {{"DATA", Value::date(day(3, ++n))},
                         {"CAUS", txt(m.type)},
                         {"CDOC", txt("P")},
                         {"NDOC", txt("00000" + std::to_string(n))},
                         {"RIGA", txt("A")},
                         {"CONTIP", txt("G")},
                         {"CODICE", txt(m.account)},
                         {"DARE", num(m.debit)},
                         {"AVERE", num(m.credit)},
                         {"DESCR", txt(m.descr)}});
    areas().closeAll();
  }
  // Three companies; the user works in "alfa.001".
  void companies(const char* alfaShortName) {
    // The chart names "CASSA EDILE" first; the automatic account 001 is the cash.
    company("alfa.001", "001", alfaShortName, true, "160201",
            {{"100050", "CASSA EDILE"}, {"160201", "CASSA CONTANTI"}},
            {{"P ", "160201", 1000.00, 0, "VERSAMENTO MILLE"},
             {"P ", "160201", 0, 999.99, "PRELIEVO SOTTO SOGLIA"},
             {"BA", "160201", 5000.00, 0, "APERTURA CASSA"},
             {"BC", "160201", 0, 5000.00, "CHIUSURA CASSA"},
             {"P ", "100050", 2000.00, 0, "CONTRIBUTI EDILI"}});
    company("beta.002", "002", "BETA", true, "", {{"400101", "RICAVI"}}, {});
    company("gamma.003", "003", "GAMMA", false, "160201", {{"160201", "CASSA CONTANTI"}},
            {{"P ", "160201", 3000.00, 0, "NON VISIBILE"}});
    rt.service<Variables>().setPublic("CODAZ", txt("001"));
    rt.settings().defaultPath = dir + "/dati/2026/alfa.001";
  }
};

TEST_F(AntiMoneyLaunderingTest, EveryReadableCompanyWithItsCashMovements) {
  companies("");
  backend->key(key::kF10);    // every company
  backend->key(key::kEnter);  // beta.002 has no cash account
  backend->key(key::kEnter);  // gamma.003 left out
  chooseTextFile();
  call("PRG136");
  EXPECT_TRUE(sawText("Conto cassa non trovato in azienda beta.002"));
  EXPECT_TRUE(sawText("gamma.003"));
  const std::string text = shown();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("ELENCO MOVIMENTI SOGGETTI ALLA NORMATIVA ANTIRICICLAGGIO - Esercizio 2026"), std::string::npos)
      << text;
  EXPECT_NE(text.find("alfa.001"), std::string::npos) << text;
  EXPECT_EQ(squeeze(lineWith(text, "VERSAMENTO MILLE")), "P 000001 01/03/2026 1.000,00 VERSAMENTO MILLE") << text;
  for (const char* absent : {"SOTTO SOGLIA", "APERTURA", "CHIUSURA", "EDILI", "NON VISIBILE", "gamma.003", "beta.002"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  // The current company is back.
  EXPECT_EQ(rt.settings().defaultPath, dir + "/dati/2026/alfa.001");
  EXPECT_EQ(rt.service<Variables>().text("CODAZ"), "001");
}

TEST_F(AntiMoneyLaunderingTest, TheShortNameOfTheFormChoosesTheCompany) {
  companies("ALFA");
  backend->key(key::kF10);    // "ALFA", the current company's
  backend->key(key::kEnter);  // gamma.003 left out
  chooseTextFile();
  call("PRG136");
  EXPECT_FALSE(sawText("Conto cassa non trovato"));
  EXPECT_NE(shown().find("VERSAMENTO MILLE"), std::string::npos);
}

TEST_F(AntiMoneyLaunderingTest, NothingSensitiveIsSaid) {
  companies("ALFA");
  backend->text("BETA    ");  // only beta.002, without cash account
  backend->key(key::kF10);
  backend->key(key::kEnter);  // its stop box
  backend->key(key::kEnter);  // gamma.003 left out
  backend->key(key::kEnter);  // nothing to list
  call("PRG136");
  EXPECT_TRUE(sawText("Conto cassa non trovato in azienda beta.002"));
  EXPECT_TRUE(sawText("Nessuna azienda con movimenti sensibili"));
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace kob::ledgers::test
