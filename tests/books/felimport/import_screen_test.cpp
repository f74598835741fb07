// F7 of the purchase form: IMPORTFELA lists the received invoices of the
// purchases folder, the one chosen fills the form, F10 builds its rows and
// the save registers it with its file; a file holding two invoices is
// registered as two purchases, one body each.
#include <gtest/gtest.h>

#include "books/einvoice/fel_register.h"
#include "tests/books/felimport/felimport_fixture.h"
#include "tests/books/invoices/screen_fixture.h"

namespace kob::felimport::test {
namespace {

class ImportScreen : public FelImportOver<invoices::test::InvoiceScreens> {
 protected:
  void SetUp() override {
    FelImportOver<invoices::test::InvoiceScreens>::SetUp();
    rt.functions().add("TGSTARCCONTO", [](Runtime&, Args&) { return Value::logical(true); });
    setCompany("80213330584", "03533590174");
  }
  // F7, the metadata warning, the first line of the list, then F10 and the grid saved.
  void importFirstAndSave() {
    openDocument("A", "", "12032026");
    backend->key(key::kF7);
    backend->key(key::kEnter);  // the list: the first invoice
    backend->key(key::kEnter);  // "File dei metadati non trovato."
    backend->key(key::kF10);    // the header accepted: the rows from the file
    backend->key(key::kF10);    // the VAT grid saved
    backend->key(key::kEsc);
  }
};

TEST_F(ImportScreen, F7FillsThePurchaseAndTheSaveRegistersTheFile) {
  KOB_NEEDS_SHARED_DATA();
  putShared("IT05979361218_004.xml");
  importFirstAndSave();
  run();
  EXPECT_TRUE(sawText("Selezione fatture da acquisire"));
  const std::vector<std::string> rows = saved("A", "000001");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().substr(0, 11), "A F 000003 ");  // the supplier created from the file
  EXPECT_FALSE(fs::exists(inbox + "IT05979361218_004.xml"));
  EXPECT_TRUE(fs::exists(inbox + "acquisite/IT05979361218_004.xml"));
  EXPECT_EQ(shownInvoices(), 1);
  expectSoundBooks();
}

TEST_F(ImportScreen, AFileWithTwoInvoicesGivesTwoPurchases) {
  KOB_NEEDS_SHARED_DATA();
  putShared("IT01234567890_FPR03.xml");
  importFirstAndSave();
  run();
  EXPECT_TRUE(fs::exists(inbox + "IT01234567890_FPR03.xml"));  // its second invoice is still to register
  backend->clearScript();
  importFirstAndSave();
  run();
  EXPECT_FALSE(saved("A", "000001").empty());
  EXPECT_FALSE(saved("A", "000002").empty());
  EXPECT_FALSE(fs::exists(inbox + "IT01234567890_FPR03.xml"));
  EXPECT_TRUE(fs::exists(inbox + "acquisite/IT01234567890_FPR03.xml"));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test
