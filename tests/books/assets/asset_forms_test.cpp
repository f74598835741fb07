// The asset master and the asset code lists typed on the headless screen:
// a new asset keeps its protocol number with six digits and refuses a
// negative cost by the field's name; its custodian/location is made with
// F4 in "vidcns"; the standard descriptions are kept in "viddesc"; a
// category or a custodian used by an asset is not deleted.
#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace kob::assets::test {
namespace {

using namespace kob::key;

class AssetForms : public AssetScreens {
 protected:
  AssetForms() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("ana\xA7pdc")}));
    appendAsIs("pdc", {{"CODICE", txt("200101")}, {"DENOMI", txt("FORNITORI ITALIA")}});
    appendAsIs("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000001")}, {"RAGSOC", txt("ROSSI SPA")},
                       {"AGGANC", txt("200101")}});
    areas().closeAll();
  }
  // A code-table record as "DESCR|FILLER" trimmed; "" when missing.
  std::string codeText(const std::string& key) {
    const std::string d = trimmed(textOf("tabe", key, "DESCR"));
    return d.empty() ? std::string() : d + "|" + trimmed(textOf("tabe", key, "FILLER"));
  }
};

// A new asset typed whole: protocol "12", a negative cost refused with its
// box and typed again, category 006, and F4 on the custodian making
// location 001 in its own form.
TEST_F(AssetForms, NewAssetPaddedProtocolPositiveCostAndItsLocation) {
  ASSERT_TRUE(runWithKeys(
      "KOB_ANACESP",
      join({typed("7"), {kEnter}, typed("STAMPANTE LASER"), {kEnter, kEnter}, typed("12"), {kEnter},
            typed("15032026"), {kEnter}, typed("1"), {kEnter}, typed("-100"), {kEnter},
            {kEnter},  // the box of the negative cost
            typed("1000"), {kEnter}, {kEnter, kEnter, kEnter, kEnter}, typed("006"), {kEnter},
            {kEnter, kEnter, kEnter, kEnter}, typed("1"), {kF4}, typed("UFFICIO AMMINISTRAZIONE"), {kEnter},
            typed("BIANCHI LUCA"), {kF10}, {kF10}, {kEsc}})));
  EXPECT_TRUE(sawText("Costo storico negativo non ammesso"));
  EXPECT_TRUE(sawText("Ubicazione del bene"));  // "vidcns", opened with F4
  EXPECT_EQ(textOf("csp", "000007", "NUMPROT"), "000012");
  EXPECT_DOUBLE_EQ(assetField("000007", "STORICO"), 1000);
  EXPECT_DOUBLE_EQ(assetField("000007", "VALAMM"), 1000);
  EXPECT_EQ(textOf("csp", "000007", "CONSEGNA"), "001");
  EXPECT_EQ(codeText("B001"), "UFFICIO AMMINISTRAZIONE|BIANCHI LUCA");
}

TEST_F(AssetForms, StandardDescriptionKeptInItsForm) {
  ASSERT_TRUE(runWithKeys("KOB_DESSTD", join({typed("4"), {kEnter}, typed("PERSONAL COMPUTER"), {kF10}, {kEsc}})));
  EXPECT_TRUE(sawText("Descrizione standard :"));  // "viddesc"
  EXPECT_EQ(codeText("D004"), "PERSONAL COMPUTER|");
}

// F3 "Cancella" on a code: refused, before any question, with the number
// of assets that use it; asked and deleted when none does.
TEST_F(AssetForms, ACodeUsedByAnAssetIsKept) {
  struct Case {
    const char* entry;
    std::string key, typed;
    int users;
    const char* refusal;
  };
  const Case cases[] = {
      {"KOB_CATAMM", "Q006", "006", 2, "la categoria 006 \xC3\xA8 utilizzata da 2 cespiti"},
      {"KOB_CATAMM", "Q003", "003", 0, ""},
      {"KOB_CONSEGN", "B002", "002", 1, "il consegnatario/ubicazione 002 \xC3\xA8 utilizzato da 1 cespite"},
      {"KOB_CONSEGN", "B005", "005", 0, ""},
  };
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  appendAsIs("tabe", {{"TIPO", txt("B")}, {"CODICE", txt("002")}, {"DESCR", txt("MAGAZZINO")}});
  appendAsIs("tabe", {{"TIPO", txt("B")}, {"CODICE", txt("005")}, {"DESCR", txt("SEDE")}});
  areas().closeAll();
  addAsset({.code = "000001", .entry = day(1, 10)});
  addAsset({.code = "000002", .entry = day(1, 10)});
  ASSERT_TRUE(ok("NETAPRFILE", {txt("csp")}));
  dbf::WorkArea& csp = area("csp");
  csp.setOrder(1);
  ASSERT_TRUE(csp.seek(txt("000002"), false, false) && csp.found());
  ASSERT_TRUE(csp.lockRecord(csp.recno(), false));
  csp.put(csp.fieldPos("CONSEGNA") - 1, txt("002"));
  csp.commit();
  csp.unlock(0);
  areas().closeAll();
  for (const Case& c : cases) {
    backend->snapshots.clear();
    ASSERT_FALSE(codeText(c.key).empty()) << c.key;
    const std::vector<int> answer = c.users > 0 ? std::vector<int>{kEnter, kEsc} : typed("S");
    ASSERT_TRUE(runWithKeys(c.entry, join({typed(c.typed), {kEnter}, {kF3}, answer, {kEsc}}))) << c.key;
    EXPECT_EQ(sawText("Confermi la cancellazione definitiva?"), c.users == 0) << c.key;
    if (c.users > 0) {
      EXPECT_TRUE(sawText(c.refusal)) << c.key;
      EXPECT_FALSE(codeText(c.key).empty()) << c.key;
    } else {
      EXPECT_TRUE(codeText(c.key).empty()) << c.key;
    }
  }
}

}  // namespace
}  // namespace kob::assets::test
