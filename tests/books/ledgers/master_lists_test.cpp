// The lists of the chart of accounts, of customers and suppliers and of the
// journal's attachments, printed from their menu entries.
#include "books/ledgers/master_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "books/masterdata/masterdata_module.h"
#include "controls_fixture.h"

namespace kob::ledgers::test {
namespace {

// Fixture with the group kinds registered and a chart of six accounts: two branches, kind 1 and
// kind 4, each three levels deep with codes of two, four and six digits.
class MasterListsTest : public ControlsTest {
 protected:
  MasterListsTest()
      : ControlsTest({"stapdc", "stana", "stana2", "allpn"}, {"stapdc", "tipstan", "allpn"}) {
    masterdata::registerMasterData(rt);  // the group kinds of the form
    // Each entry is code, description and group kind. The kind is what the range filter and the F2
    // pick compare against.
    addAccounts({{"01", "CREDITI VERSO SOCI", "1"},
                 {"0101", "SOCI", "1"},
                 {"010101", "SOCI C/SOTTOSCRIZIONE", "1"},
                 {"40", "RICAVI", "4"},
                 {"4001", "VENDITE", "4"},
                 {"400101", "RICAVI VENDITA MERCI", "4"}});
  }
  // One print per menu choice: no form again after it.
  std::string partyList(const char* entry, const char* wide) {
    // Closing every area and clearing `opened` lets one test print several times from the same
    // starting state.
    areas().closeAll();
    opened.clear();
    // The form's single answer, S or N. The list by name is asked with S and is expected to show
    // the E-mail: field.
    backend->text(wide);
    backend->key(key::kF10);
    chooseTextFile();
    backend->pause(1000);
    // The keys are queued before call() because the entry reads them from the script while it
    // runs.
    call(entry);
    return shown();
  }
  // Each typed value fills a field, except "\r", which sends Enter and accepts the field as it
  // stands. {"P", "\r"} types P and leaves the next field unchanged.
  std::string printedBy(const char* entry, std::initializer_list<const char*> typed) {
    areas().closeAll();
    opened.clear();
    for (const char* t : typed) {
      if (*t == '\r')
        backend->key(key::kEnter);
      else
        backend->text(t);
    }
    backend->key(key::kF10);
    chooseTextFile();
    backend->pause(1000);
    // Esc leaves the form that comes back after the print, so the call returns.
    backend->key(key::kEsc);
    call(entry);
    return shown();
  }
};

// F2 on the first kind picks "3 - Economico Costo" from the group kinds:
// the kinds 1 and 2 are left out.
TEST_F(MasterListsTest, TheFirstKindPickedWithF2) {
  areas().closeAll();
  opened.clear();
  // Two Downs from the first entry of the F2 list land on the third kind, which the test expects
  // to be "3 - Economico Costo".
  backend->keys({key::kF2, key::kDown, key::kDown, key::kEnter});
  backend->key(key::kF10);
  chooseTextFile();
  backend->pause(1000);
  backend->key(key::kEsc);
  call("PRG35");
  const std::string text = shown();
  ASSERT_FALSE(text.empty());
  // The 01 branch is kind 1, below the picked kind, so it is gone. RICAVI VENDITA MERCI is kind 4
  // and still prints.
  EXPECT_EQ(text.find("CREDITI VERSO SOCI"), std::string::npos) << text;
  EXPECT_NE(text.find("RICAVI VENDITA MERCI"), std::string::npos) << text;
}

TEST_F(MasterListsTest, TheChartWithinAKindRange) {
  // Nothing typed: both kind bounds keep their values and the whole chart prints.
  const std::string all = printedBy("PRG35", {});
  ASSERT_FALSE(all.empty());
  EXPECT_NE(all.find("P I A N O    D E I    C O N T I"), std::string::npos) << all;
  // The top-level account shows its full code and kind name; the six-digit account below it shows
  // only its last two digits.
  EXPECT_EQ(squeeze(lineWith(all, "CREDITI VERSO SOCI")), "01 CREDITI VERSO SOCI Patrimoniale Attivo") << all;
  EXPECT_EQ(squeeze(lineWith(all, "C/SOTTOSCRIZIONE")), "01 SOCI C/SOTTOSCRIZIONE") << all;
  EXPECT_NE(all.find("RICAVI VENDITA MERCI"), std::string::npos) << all;
  // From kind 4 to kind 4: every kind 1 account contains SOCI, so none of that text may remain.
  const std::string revenue = printedBy("PRG35", {"4", "4"});
  EXPECT_EQ(revenue.find("SOCI"), std::string::npos) << revenue;
  EXPECT_EQ(squeeze(lineWith(revenue, "RICAVI VENDITA")), "01 RICAVI VENDITA MERCI") << revenue;
}

TEST_F(MasterListsTest, PartiesByCodeAndByName) {
  // Code order and name order disagree: 000001 is ZETA and 000002 is ALFA. The supplier BETA must
  // stay out of the customer list.
  party("C", "000002", "ALFA SRL", "01234567891");
  party("C", "000001", "ZETA SPA", "01234567890");
  party("F", "000003", "BETA SNC", "01234567892");
  const std::string byCode = partyList("PRG361", "N");
  ASSERT_FALSE(byCode.empty());
  EXPECT_NE(byCode.find("A N A G R A F I C A   C L I E N T I"), std::string::npos) << byCode;
  EXPECT_LT(byCode.find("ZETA SPA"), byCode.find("ALFA SRL")) << byCode;
  EXPECT_EQ(byCode.find("BETA SNC"), std::string::npos) << byCode;
  const std::string byName = partyList("PRG362", "S");
  EXPECT_LT(byName.find("ALFA SRL"), byName.find("ZETA SPA")) << byName;
  EXPECT_NE(byName.find("E-mail:"), std::string::npos) << byName;
  const std::string suppliers = partyList("PRG371", "N");
  EXPECT_NE(suppliers.find("F O R N I T O R I"), std::string::npos) << suppliers;
  EXPECT_NE(suppliers.find("BETA SNC"), std::string::npos) << suppliers;
}

TEST_F(MasterListsTest, AttachmentsOfOneDocumentTypeInThePeriod) {
  // A journal row dated 10 March, the date the attachment line is expected to show.
  row(day(3, 10), "P ", "P", "A", "G", "100104", 10, 0);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("all")}));
  // Two attachments of type P: subcode "P " matches the row's causal, subcode "V " does not.
  appendAsIs("all", {{"TIPO", txt("P")}, {"SUBCODE", txt("P ")}, {"CODICE", txt("000001")}, {"DESCR", txt("RICEVUTA")}});
  appendAsIs("all", {{"TIPO", txt("P")}, {"SUBCODE", txt("V ")}, {"CODICE", txt("000001")}, {"DESCR", txt("FATTURA")}});
  // P then Enter: only the RICEVUTA attachment of the period is listed, and FATTURA is left out.
  const std::string text = printedBy("ALL_CTRL_PN", {"P", "\r"});
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(squeeze(lineWith(text, "RICEVUTA")), "P 000001 10/03/2026 RICEVUTA") << text;
  EXPECT_EQ(text.find("FATTURA"), std::string::npos) << text;
}

}  // namespace
}  // namespace kob::ledgers::test
