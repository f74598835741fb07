// The lists of the sales invoice header through the real form engine: F2 on
// the delivery destination (editable when the customer's sub-account flag
// is "D"), on the withholding kind and on the payment code opens its list,
// and the choice lands in the field and is stored with the invoice. The
// checker of the books after every scenario that writes.
#include <gtest/gtest.h>

#include "books/withholding/withholding_module.h"
#include "platform/core/text.h"
#include "tests/books/invoices/screen_fixture.h"
#include "tests/books/masterdata/masterdata_fixture.h"
#include "vorlan/forms/lookup_tables.h"

namespace kob::invoices::test {
namespace {

class HeaderLists : public InvoiceScreens {
 protected:
  void SetUp() override {
    InvoiceScreens::SetUp();
    withholding::registerWithholding(rt);
    rt.service<forms::LookupTables>().setLoader(masterdata::test::resourceLookup);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("vriten"));
  }
  // The customer with delivery destinations 000001 and 000002.
  void customerWithDestinations() {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
    dbf::WorkArea* a = areas().current();
    a->setOrder(1);
    ASSERT_TRUE(a->seek(txt(std::string("C") + kCustomer), false, false));
    ASSERT_TRUE(a->lockRecord(a->recno(), true));
    a->put(a->fieldPos("SCONTO") - 1, txt("D"));
    for (auto [code, name] : {std::pair{"000001", "MAGAZZINO NORD"}, {"000002", "DEPOSITO SUD"}}) {
      a->append(false);
      a->put(a->fieldPos("TIPO") - 1, txt("D"));
      a->put(a->fieldPos("AGGANC") - 1, txt(kCustomer));
      a->put(a->fieldPos("CODICE") - 1, txt(code));
      a->put(a->fieldPos("RAGSOC") - 1, txt(name));
    }
    a->commit();
    areas().closeAll();
  }
  std::optional<StoredInvoice> storedInvoice(const std::string& number) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    std::optional<StoredInvoice> inv = InvoiceRead::read(rt, "V ", number);
    areas().closeAll();
    return inv;
  }
  // The codes of the payment list in the order it shows them.
  std::vector<std::string> paymentCodes() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea* t = areas().current();
    t->setOrder(1);
    std::vector<std::string> codes;
    for (t->seek(txt("P"), true, false); !t->eof() && t->text("TIPO") == "P"; t->skip(1))
      codes.push_back(trimmed(t->text("CODICE")));
    areas().closeAll();
    return codes;
  }
};

TEST_F(HeaderLists, DestinationChosenFromItsListIsStoredWithTheSale) {
  customerWithDestinations();
  openDocument("V", "", "10032026");
  backend->text(kCustomer);
  backend->key(key::kF2);  // the destinations of the customer
  backend->keys({key::kDown, key::kEnter});
  acceptSaleHeader();
  vatRow("800101", "22", "1000");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Selezione destinatari"));
  EXPECT_TRUE(sawText("MAGAZZINO NORD"));
  EXPECT_TRUE(sawText("DEPOSITO SUD"));
  std::optional<StoredInvoice> inv = storedInvoice("000001");
  ASSERT_TRUE(inv);
  EXPECT_EQ(trimmed(inv->header.destination), "000002");
  EXPECT_EQ(saved("V", "000001").front(), "A C 000001 1220.00 0.00");
  expectSoundBooks();
}

TEST_F(HeaderLists, DestinationTypedIsCheckedAndStored) {
  customerWithDestinations();
  openDocument("V", "", "10032026");
  backend->text(kCustomer);
  backend->text("9");  // no such destination: refused
  backend->key(key::kEnter);
  backend->key(key::kEnter);  // the message
  backend->text("1");
  backend->key(key::kEnter);
  acceptSaleHeader();
  vatRow("800101", "22", "1000");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Valore errato o non ammesso"));
  EXPECT_TRUE(sawText("MAGAZZINO NORD"));
  std::optional<StoredInvoice> inv = storedInvoice("000001");
  ASSERT_TRUE(inv);
  EXPECT_EQ(trimmed(inv->header.destination), "000001");
  expectSoundBooks();
}

TEST_F(HeaderLists, WithholdingKindAndPaymentCodeChosenFromTheirLists) {
  const std::vector<std::string> codes = paymentCodes();
  ASSERT_GE(codes.size(), 2u);
  openDocument("V", "", "10032026");
  backend->text(kCustomer);
  backend->keys({key::kEnter, key::kEnter});   // description, total
  backend->key(key::kF2);                      // withholding kinds, from "N"
  backend->keys({key::kDown, key::kEnter});    // "S"
  backend->key(key::kF2);                      // payment codes, from the first
  backend->keys({key::kDown, key::kEnter});    // the second
  backend->key(key::kEnter);  // no due-date schedule yet: said once
  backend->key(key::kF10);
  backend->key(key::kEnter);  // tax code as proposed
  backend->text("1000");      // the fee
  backend->key(key::kF10);
  vatRow("800101", "22", "1000");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Selezione tipo ritenuta"));
  EXPECT_TRUE(sawText("Selezione da tabella"));
  EXPECT_TRUE(sawText("Prospetto ritenuta d'acconto"));
  std::optional<StoredInvoice> inv = storedInvoice("000001");
  ASSERT_TRUE(inv);
  EXPECT_EQ(inv->header.paymentCode, codes[1]);
  EXPECT_EQ(inv->header.withholding, "S");
  EXPECT_EQ(saved("V", "000001"), (std::vector<std::string>{"A C 000001 1220.00 0.00", "B          1000.00 200.00",
                                                            "J G 800101 0.00 1000.00", "R G 360101 0.00 220.00"}));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::invoices::test
