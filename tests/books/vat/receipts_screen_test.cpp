// The screens of the daily receipts run headless as a person drives them:
// the import's form, the zip typed into the file chooser, the report; the
// grid of a month's daily amounts saved with F10. The checker of the books
// after each.
#include <gtest/gtest.h>

#include "books/invoices/invoices_module.h"
#include "platform/console/keys.h"
#include "tests/books/vat/receipts_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::vat::test {
namespace {

using namespace kob::key;

class ReceiptsScreenTest : public ReceiptsTest {
 protected:
  void SetUp() override {
    for (const char* form : {"xcorri", "icorri", "tcorri"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
    invoices::registerInvoices(rt);
    rt.settings().confirm = true;
    setCode("U015", "C", kReceiptsCustomer);
  }
  void type(const std::string& text) {
    for (char c : text) backend->key(static_cast<unsigned char>(c));
  }
};

TEST_F(ReceiptsScreenTest, TheImportTakesTheChosenZipAndReports) {
  const ZipFiles files = {{"c1.xml", kFirstClosure()}, {"c2.xml", kSecondClosure()}};
  (void)zipOf(files);  // written as dir/closures.zip
  areas().closeAll();
  type("03");
  backend->key(kEnter);
  backend->key(kEnter);
  backend->key(kEnter);
  type(kSales);
  backend->key(kF10);
  backend->key(kEnter);  // the chooser, in the data folder: the typed path
  type(dir + "/closures.zip");
  backend->key(kF10);
  backend->key(kEnter);  // the report
  backend->key(kEsc);    // the form again
  EXPECT_TRUE(ok("IMPORTCORRI"));
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("2 file di trasmissione processati ed inseriti nel file dei movimenti contabili"));
  EXPECT_TRUE(sawText("ELABORAZIONE TERMINATA"));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  EXPECT_EQ(rows("VX", "000003", day(3, 31)).size(), 5u);
  areas().closeAll();
  expectSoundBooks();
}

TEST_F(ReceiptsScreenTest, TheGridOfTheMonthSavesOneDocumentPerDay) {
  setCode("CCO ", "CORRISPETTIVI NEGOZIO", "P   S    A");
  type("03");
  backend->key(kEnter);
  type("CO");
  backend->key(kEnter);
  backend->key(kEnter);
  backend->key(kF10);
  type("100");  // 1 March
  backend->key(kEnter);
  type("50");  // 2 March
  backend->key(kEnter);
  backend->key(kF10);
  backend->key(kEsc);  // the form again
  EXPECT_TRUE(ok("INPCORRI"));
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("150,00"));  // the month's total on the grid's bottom line
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  EXPECT_EQ(rows("CO", "000060", day(3, 1)),
            (std::vector<std::string>{"P A G 160201        100.00 0.00 [     ] 0.00",
                                      "P R C 000015        0.00 100.00 [     ] 0.00"}));
  EXPECT_EQ(rows("CO", "000061", day(3, 2)).size(), 2u);
  EXPECT_TRUE(rows("CO", "000062", day(3, 3)).empty());
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::vat::test
