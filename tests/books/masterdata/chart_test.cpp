// The chart of accounts through its screens: codes made of their digits, a
// ledger needing its group and an account its ledger, type and class from
// the group, the deletion of groups and ledgers with children refused, and
// the deletion of an account that other records still name refused.
#include <gtest/gtest.h>

#include "books/masterdata/chart_pilot.h"
#include "books/masterdata/chart_screens.h"
#include "vorlan/data/table_open.h"
#include "masterdata_fixture.h"

namespace kob::masterdata::test {
namespace {

using namespace kob::key;

// Each test starts with group 03, ledger 0305 (saved with no type or class) and account 030501.
class ChartTest : public MasterDataTest {
 protected:
  ChartTest() {
    addAccount("03    ", "IMMOBILIZZAZIONI MATERIALI", "1", "IM");
    addAccount("0305  ", "ATTREZZATURE");
    addAccount("030501", "ATTREZZATURE INDUSTRIALI", "1", "IM");
  }
  // Chart codes are keyed on six characters, so a short code is padded: "03" becomes "03    ".
  std::map<std::string, std::string> account(const std::string& code) { return record("pdc", padRight(code, 6)); }
};

TEST_F(ChartTest, OneOpensGroupZeroOne) {
  // The keys follow the form's fields: group number 1, name, type 1 and class "ac", which is
  // stored as AC. F10 then saves and Esc leaves.
  ASSERT_TRUE(runWithKeys("ANAGRUP", join({typed("1"), {kEnter}, typed("CREDITI VERSO SOCI"), {kEnter}, typed("1"),
                                           {kEnter}, typed("ac"), {kEnter, kF10, kEsc}})));
  const auto g = account("01");
  ASSERT_FALSE(g.empty());
  EXPECT_EQ(g.at("DENOMI"), padRight("CREDITI VERSO SOCI", 40));
  // Type 1 and class AC are also shown by name on screen.
  EXPECT_EQ(g.at("TIPO") + g.at("REFINA"), "1AC");
  EXPECT_TRUE(sawText("Patrimoniale Attivo"));
  EXPECT_TRUE(sawText("Attivo circolante"));
}

struct CodeCase {
  int digits;
  const char* typed;
  bool valid;
  const char* made;
};

TEST_F(ChartTest, CodesAreMadeOfTheirDigitsAndNeedTheirParent) {
  // A group has 2 digits, a ledger 4 and an account 6, and a shorter number is zero-padded (3
  // becomes 03, 305 becomes 0305). 0 and letters are refused, 0405 has no group 04, 030601 has no
  // ledger 0306, and seven digits are too many. A refused code comes back as typed.
  const CodeCase cases[] = {{2, "3", true, "03"},      {2, "0", false, "0"},         {2, "ab", false, "ab"},
                            {4, "305", true, "0305"},  {4, "0405", false, "0405"},   {6, "30501", true, "030501"},
                            {6, "030601", false, "030601"}, {6, "1234567", false, "1234567"}};
  for (const CodeCase& c : cases) {
    const auto [valid, made] = check("KOB_CTRLPDCCOD", c.typed, {num(c.digits)});
    EXPECT_EQ(valid, c.valid) << c.typed;
    EXPECT_EQ(made, c.made) << c.typed;
  }
}

TEST_F(ChartTest, ANewAccountTakesTypeAndClassFromItsGroup) {
  ASSERT_TRUE(runWithKeys("ANACONTI", join({typed("030502"), {kEnter}, typed("ATTREZZATURE COMMERCIALI"), {kF10, kEsc}})));
  const auto a = account("030502");
  ASSERT_FALSE(a.empty());
  // The new account 030502 takes type 1 and class IM from group 03, since its ledger 0305 has
  // none, and SCONTO is set to "N".
  EXPECT_EQ(a.at("TIPO") + a.at("REFINA") + a.at("SCONTO"), "1IMN");
  EXPECT_TRUE(sawText("ATTREZZATURE")) << "the ledger's name is shown";
  // The ledger saved without a type took the group's too.
  ASSERT_TRUE(runWithKeys("ANAMASTRI", join({typed("0305"), {kEnter, kF10, kEsc}})));
  // Saving ledger 0305 unchanged fills its empty type and class from group 03.
  EXPECT_EQ(account("0305").at("TIPO") + account("0305").at("REFINA"), "1IM");
}

TEST_F(ChartTest, AnAccountSavedEarlierKeepsItsTypeAndClass) {
  addAccount("030503", "ATTREZZATURE VARIE", "5", "NC");
  ASSERT_TRUE(runWithKeys("ANACONTI", join({typed("030503"), {kEnter, kF10, kEsc}})));
  // An account already holding type 5 and class NC keeps them when saved again, instead of taking
  // group 03's 1 and IM.
  EXPECT_EQ(account("030503").at("TIPO") + account("030503").at("REFINA"), "5NC");
}

TEST_F(ChartTest, ALedgerWithAccountsIsNotDeleted) {
  // F3, Yes to the question, then the refusal closed; Esc on both forms.
  ASSERT_TRUE(runWithKeys("ANAMASTRI", join({typed("0305"), {kEnter, kF3}, typed("S"), {kEnter, kEsc, kEsc}})));
  EXPECT_TRUE(sawText("eliminare prima i conti del livello inferiore."));
  EXPECT_FALSE(account("0305").empty());
}

TEST_F(ChartTest, AnAccountThatAnAutomaticAccountNamesIsNotDeleted) {
  // Automatic account 026 names 030501 in its FILLER. The deletion is therefore refused, and the
  // message names code 026.
  addCode("U", "026", "G", "030501");
  ASSERT_TRUE(runWithKeys("ANACONTI", join({typed("030501"), {kEnter, kF3}, typed("S"), {kEnter, kEsc, kEsc}})));
  EXPECT_TRUE(sawText("conto automatico 026"));
  EXPECT_FALSE(account("030501").empty());
}

TEST_F(ChartTest, ReferencesToAnAccountAreFoundInEveryList) {
  // The references sit in different places: after the kind "P " in a bank account's FILLER, after
  // "15.00" in a Q code, and in a supplier's AGGANC. A U code of kind C names a customer, so
  // 040101 is found only through the supplier.
  addCode("N", "001", "IT60X0542811101000000123456", "P 030501");
  addCode("Q", "002", "ATTREZZATURE", "15.00030501");
  addRecord("ana", {{"TIPO", "F"}, {"CODICE", "000007"}, {"AGGANC", "040101"}});
  addCode("U", "015", "C", "040101");  // a customer code, not an account
  EXPECT_EQ(accountReference(rt, "030501").value_or(""), "nel conto bancario 001");
  EXPECT_EQ(accountReference(rt, "040101").value_or(""), "nell'anagrafica del fornitore 000007");
  EXPECT_FALSE(accountReference(rt, "030502").has_value());
  areas().closeAll();
}

TEST_F(ChartTest, AnAccountWithoutRowsAndThenItsLedgerAreDeleted) {
  // Here 030501 has no rows and nothing names it, so a single Esc is enough because there is no
  // refusal to close. Once the account is gone, ledger 0305 has no children and is deleted too.
  ASSERT_TRUE(runWithKeys("ANACONTI", join({typed("030501"), {kEnter, kF3}, typed("S"), {kEsc}})));
  EXPECT_TRUE(account("030501").empty());
  ASSERT_TRUE(runWithKeys("ANAMASTRI", join({typed("0305"), {kEnter, kF3}, typed("S"), {kEsc}})));
  EXPECT_TRUE(account("0305").empty());
}

TEST_F(ChartTest, TheChartIsComparedWithThePilotsChart) {
  // The pilot's chart: same code and name, same code with another name,
  // the same name under another code of the same level.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
  dbf::WorkArea* chart = areas().find("pdc");
  std::filesystem::create_directories(dir + "/pilota");
  // Opens the pilot's chart under the alias pcs, from a file in the pilota directory, beside the
  // company's chart open as pdc.
  ASSERT_TRUE(data::getAreaAlias(rt, "pdc", "pcs", dir + "/pilota", "pdc999", false, false));
  dbf::WorkArea* pilot = areas().find("pcs");
  for (auto [c, n] : {std::pair{"03    ", "IMMOBILIZZAZIONI MATERIALI"}, std::pair{"0305  ", "ATTREZZATURE DIVERSE"},
                      std::pair{"030502", "ATTREZZATURE INDUSTRIALI"}}) {
    // Each pilot record gets its code in field 0 and its name in field 1, and is committed and
    // unlocked before the next is appended.
    ASSERT_TRUE(pilot->append(false));
    pilot->put(0, txt(c));
    pilot->put(1, txt(n));
    pilot->commit();
    pilot->unlock(0);
  }
  const std::vector<std::string> lines = comparePilotChart(*chart, *pilot);
  ASSERT_EQ(lines.size(), 3u);
  // Every line starts with the code and the name padded to 40. A different name adds D, the
  // pilot's name and T, while a different code adds C and the pilot's code. 03 matches on both, so
  // it has no suffix.
  EXPECT_EQ(lines[0], "03     " + padRight("IMMOBILIZZAZIONI MATERIALI", 40));
  EXPECT_EQ(lines[1], "0305   " + padRight("ATTREZZATURE", 40) + " D " + padRight("ATTREZZATURE DIVERSE", 40) + " T");
  EXPECT_EQ(lines[2], "030501 " + padRight("ATTREZZATURE INDUSTRIALI", 40) + " C 030502");
  areas().closeAll();
}

TEST_F(ChartTest, WithoutThePilotCompanyTheComparisonSaysSo) {
  // BUILDDATAPATH is replaced to return a path that does not exist, so the pilot company is not
  // found. Enter closes the message, and no area may stay open afterwards.
  rt.functions().add("BUILDDATAPATH", [](Runtime& rt, Args&) {
    return Value::text(rt.settings().defaultPath + "/manca");
  });
  ASSERT_TRUE(runWithKeys("PRG414", {kEnter}));
  EXPECT_TRUE(sawText(kNoPilot));
  EXPECT_TRUE(areas().openAreas().empty());
}

}  // namespace
}  // namespace kob::masterdata::test
