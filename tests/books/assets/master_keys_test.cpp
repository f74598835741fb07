// The asset master typed as a person types it, through the code form
// "Anagrafica cespiti" and the asset's form: F10 refused for an empty
// protocol date moves to that date, and the keys of the protocol number
// (F2 "Selezione fatture") stay behind with their field.
#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "platform/console/keys.h"
#include "vorlan/master/master_code.h"
#include "vorlan/master/master_forms.h"
#include "vorlan/master/master_record.h"

namespace kob::assets::test {
namespace {

class AssetMasterKeys : public AssetsTest {
 protected:
  AssetMasterKeys() {
    master::registerMasterCodeFunctions(rt);
    master::registerMasterFormFunctions(rt);
    master::registerMasterRecordFunctions(rt);
    for (const char* f : {"inpcsp", "vidcsp"}) rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    // A supplier and a purchase invoice of the year for "Selezione fatture".
    EXPECT_TRUE(ok("NETAPRFILE", {txt("ana\xA7mov")}));
    appendAsIs("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000003")}, {"RAGSOC", txt("BIANCHI SPA")}});
    appendAsIs("mov", {{"DATA", Value::date(day(2, 5))}, {"CAUS", txt("FA")}, {"NDOC", txt("000001")},
                       {"CDOC", txt("A")}, {"RIGA", txt("A")}, {"CONTIP", txt("F")}, {"CODICE", txt("000003")},
                       {"AVERE", num(800)}});
    areas().closeAll();
  }

  // A new asset 9 with its description and protocol number typed, then
  // F10, refused for the empty protocol date, and OK to the message.
  void protocolRefused() {
    backend->text("9");
    backend->key(key::kEnter);
    backend->text("BENE");
    backend->keys({key::kEnter, key::kEnter});
    backend->text("8");
    backend->keys({key::kF10, key::kEnter});
  }
  // Down the rest of the form with Enter and category 006, then Esc
  // until the master ends.
  void walkDownAndLeave() {
    for (int i = 0; i < 6; ++i) backend->key(key::kEnter);
    backend->text("006");
    for (int i = 0; i < 10; ++i) backend->key(key::kEnter);
    for (int i = 0; i < 6; ++i) backend->key(key::kEsc);
  }
  // Runs the master; the text of a failure that left it.
  std::string run() {
    try {
      call("KOB_ANACESP");
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

// The keys the key monkey typed: F2 and Enter on the date after the
// refusal chose an invoice into the date field, and the check of the
// earlier fund's field then read that text as a date.
TEST_F(AssetMasterKeys, TheProtocolDateDoesNotKeepTheNumbersKeys) {
  protocolRefused();
  backend->keys({key::kF2, key::kEnter});
  walkDownAndLeave();
  EXPECT_EQ(run(), "");
  EXPECT_FALSE(sawText("Selezione fatture"));
  EXPECT_FALSE(sawText("0000012026"));
}

// F10 refused for the empty protocol number itself: F2 there still
// chooses the invoice, whose date, supplier and cost fill the form.
TEST_F(AssetMasterKeys, TheProtocolNumberKeepsItsKeysAfterItsRefusal) {
  backend->text("9");
  backend->key(key::kEnter);
  backend->text("BENE");
  backend->keys({key::kEnter, key::kEnter, key::kF10, key::kEnter, key::kF2, key::kEnter});
  for (int i = 0; i < 6; ++i) backend->key(key::kEsc);
  EXPECT_EQ(run(), "");
  EXPECT_TRUE(sawText("Selezione fatture"));
  EXPECT_TRUE(sawText("800,00"));
}

}  // namespace
}  // namespace kob::assets::test
