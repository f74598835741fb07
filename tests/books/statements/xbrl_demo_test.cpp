// The XBRL instance and the reclassified statement on the demo company as a
// new user meets them: once the trial balance is built, the first instance
// is written (checked by xmllint: well formed, every context reference
// resolves, every amount with its unit and decimals, total assets equal to
// total liabilities); a company missing the model and the share capital is
// told both in one message and nothing is written; F2 on the scheme's type
// lists every scheme.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/common/data_paths.h"
#include "tests/books/statements/demo_company_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::statements::test {
namespace {

class XbrlDemoTest : public DemoCompanyTest {
 protected:
  // The demo copy as the data root, its 2025 trial balance built.
  void openWithTrialBalance() {
    std::string problem;
    ASSERT_TRUE(openDemo(problem)) << problem;
    kob::testing::fakeApp<StatementsApp>(rt).cDatPath = root + "/dati/";
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")}));
    ASSERT_TRUE(build(Date::fromYmd(2025, 1, 1), Date::fromYmd(2025, 12, 31), "N"));
    areas().closeAll();
  }
  std::string instanceFile() { return rt.settings().defaultPath + "/istanza00125.xbrl"; }
  static std::string xmllint(const std::string& file, const std::vector<std::string>& args, int& code) {
    std::vector<std::string> all = {kob::testing::findInPath("xmllint"), "--nonet"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back(file);
    std::string out = kob::testing::runProgram(all, code);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // Whether one screen showed every text.
  bool oneScreenShowed(const std::vector<std::string>& texts) const {
    for (const Screen& sc : backend->snapshots) {
      const std::string dump = sc.dumpText();
      bool all = true;
      for (const std::string& t : texts) all = all && dump.find(t) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
};

TEST_F(XbrlDemoTest, TheFirstInstanceIsWritten) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("xmllint").empty(), "xmllint missing");
  openWithTrialBalance();
  // The demo's funds, transitory account and loss stand against their
  // groups' side: the warning of the scheme, then the box of the file.
  backend->key(key::kEnter);
  backend->key('O');  // "Ok" on the box of the file written
  call("ISTANZAXBRL", {Value::logical(false)});
  EXPECT_TRUE(oneScreenShowed({"ANOMALIE RISCONTRATE", "050204 F.DO AMM.TO ATTREZZATURE"}));
  EXPECT_FALSE(screenShowed("non generata"));
  EXPECT_TRUE(screenShowed("correttamente generato il file"));
  const std::string file = instanceFile();
  ASSERT_TRUE(std::filesystem::exists(file));
  int code = -1;
  xmllint(file, {"--noout"}, code);
  EXPECT_EQ(code, 0);
  const std::vector<std::pair<std::string, std::string>> checks = {
      {"count(//*[@contextRef][not(@contextRef = //*[local-name()='context']/@id)])", "0"},
      {"count(//*[local-name()='context'][@id = preceding::*[local-name()='context']/@id])", "0"},
      {"count(//*[local-name()='context'])", "4"},
      {"count(//*[@unitRef][not(@decimals='0') or not(@unitRef='eur')])", "0"},
      {"string(//*[local-name()='DatiAnagraficiCapitaleSociale'])", "40000"},
      {"string(//*[local-name()='DatiAnagraficiCapitaleSocialeInteramenteVersato'])", "true"},
      {"count(//*[local-name()='TotaleAttivo'])", "2"},
      {"string(//*[local-name()='TotaleAttivo'][@contextRef='i_31-12-2025'])",
       xmllint(file, {"--xpath", "string(//*[local-name()='TotalePassivo'][@contextRef='i_31-12-2025'])"}, code)},
      {"string(//*[local-name()='UtilePerditaEsercizio'][@contextRef='d_31-12-2025'])",
       xmllint(file,
               {"--xpath", "string(//*[local-name()='PatrimonioNettoUtilePerditaEsercizio'][@contextRef='i_31-12-2025'])"},
               code)}};
  for (const auto& [path, want] : checks) {
    EXPECT_EQ(xmllint(file, {"--xpath", path}, code), want) << path;
    EXPECT_EQ(code, 0) << path;
  }
  EXPECT_NE(xmllint(file, {"--xpath", "string(//*[local-name()='TotaleAttivo'][@contextRef='i_31-12-2025'])"}, code),
            "0");
}

// Without the model and the share capital: one message names both, before
// anything is asked or written.
TEST_F(XbrlDemoTest, TheMissingPiecesAreNamedTogether) {
  openWithTrialBalance();
  std::filesystem::remove(common::DataPaths(rt).common() + "m_xbrl.dbf");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  dbf::WorkArea& tabe = area("tabe");
  tabe.setOrder(1);
  ASSERT_TRUE(tabe.seek(txt("A003"), false, false) && tabe.found());
  ASSERT_TRUE(tabe.lockRecord(tabe.recno(), false));
  tabe.put(tabe.fieldPos("DESCR") - 1, txt(""));
  ASSERT_TRUE(tabe.commit());
  tabe.unlock(0);
  areas().closeAll();
  backend->key(key::kEnter);
  call("ISTANZAXBRL", {Value::logical(false)});
  EXPECT_TRUE(oneScreenShowed({"Istanza XBRL non generata, mancano:", "m_xbrl.dbf", "il capitale sociale"}));
  EXPECT_FALSE(screenShowed("Riclassificazione"));
  EXPECT_FALSE(std::filesystem::exists(instanceFile()));
}

// F2 on "Tipo riclassificazione" lists the schemes by their title, a scheme
// without a title row by its first row; the one chosen is printed.
TEST_F(XbrlDemoTest, TheSchemeTypeListsEveryScheme) {
  openWithTrialBalance();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl")}));
  appendAsIs("rcl", {{"TIPO", txt("ZZZ")}, {"RIGA", txt("00010")}, {"DESCR", txt("SCHEMA SENZA TITOLO")}, {"FORM", txt("16")}});
  areas().closeAll();
  backend->key(key::kF2);
  backend->key(key::kDown);   // the second scheme
  backend->key(key::kEnter);  // chosen: into the field, confirmed
  backend->text("N");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the scheme's warning on the accounts against their side
  chooseTextFile();
  backend->pause(1000);       // the print polls the keyboard
  backend->key(key::kRight);  // no reconciliation
  backend->key(key::kEnter);
  call("PRG2322");
  EXPECT_TRUE(oneScreenShowed({"Selezione riclassificazione", " CEE       BILANCIO CEE IN FORMA SINTETICA",
                               " XBR       BILANCIO PER L'ISTANZA XBRL", " ZZZ       SCHEMA SENZA TITOLO"}));
  const std::vector<std::string> t = shownTexts();
  ASSERT_FALSE(t.empty());
  EXPECT_NE(t[0].find("Bilancio Riclassificato (XBR)"), std::string::npos) << t[0];
  EXPECT_NE(t[0].find("TOTALE ATTIVO"), std::string::npos) << t[0];
}

}  // namespace
}  // namespace kob::statements::test
