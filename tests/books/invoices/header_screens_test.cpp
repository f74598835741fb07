// The invoice headers through the real form engine: a purchase typed with
// its supplier's date, number and the due date that follows from them; the
// header edited again from the VAT grid (F8) and the grid opened again over
// the rows typed; the e-invoice key refused for a purchase type without a
// self-invoice kind; the customer's payment code proposed.
#include <gtest/gtest.h>

#include "platform/core/text.h"
#include "tests/books/invoices/screen_fixture.h"

namespace kob::invoices::test {
namespace {

class HeaderScreens : public InvoiceScreens {
 protected:
  void setCustomerPayment(const std::string& code) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
    dbf::WorkArea* a = areas().current();
    a->setOrder(1);
    ASSERT_TRUE(a->seek(txt(std::string("C") + kCustomer), false, false));
    ASSERT_TRUE(a->lockRecord(a->recno(), true));
    a->put(a->fieldPos("TIPPAG") - 1, txt(code));
    a->commit();
    areas().closeAll();
  }
  std::optional<StoredInvoice> storedInvoice(const std::string& type, const std::string& number) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    std::optional<StoredInvoice> inv = InvoiceRead::read(rt, padRight(type, 2), number);
    areas().closeAll();
    return inv;
  }
};

TEST_F(HeaderScreens, PurchaseWithSupplierNumberAndDueDateFromTheSetting) {
  openDocument("A", "", "12032026");
  backend->text(kSupplier);
  backend->key(key::kEnter);  // supplier's date: the document date
  backend->text("FT-77");
  backend->key(key::kEnter);
  backend->key(key::kF10);
  vatRow("600101", "22", "1000");
  backend->key(key::kF9);     // no e-invoice for this type: refused
  backend->key(key::kEnter);  // the message
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Per questo tipo di documento non si emette la fattura elettronica."));
  EXPECT_EQ(saved("A", "000001"),
            (std::vector<std::string>{"A F 000002 0.00 1220.00", "I G 600101 1000.00 0.00", "R G 140101 220.00 0.00"}));
  std::optional<StoredInvoice> inv = storedInvoice("A", "000001");
  ASSERT_TRUE(inv);
  EXPECT_EQ(trimmed(inv->header.supplierNumber), "FT-77");
  EXPECT_EQ(inv->header.supplierDate, Date::fromYmd(2026, 3, 12));
  EXPECT_EQ(inv->header.dueDate, Date::fromYmd(2026, 4, 11));  // + 30 days of setting A101
  expectSoundBooks();
}

TEST_F(HeaderScreens, SameSupplierNumberRefusedOnTheForm) {
  InvoiceHeader h = header('A', "A", "", Date::fromYmd(2026, 3, 2));
  h.supplierNumber = "FT-77";
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7*tmov\xA7mov\xA7" "fel")}));
  ASSERT_TRUE(saveNew(h, {line("600101", 100.00, " 22", 22.00)}).ok());
  areas().closeAll();
  openDocument("A", "", "12032026");
  backend->text(kSupplier);
  backend->text("10032026");
  backend->text("FT-77");
  backend->key(key::kEnter);  // refused
  backend->key(key::kEnter);  // the message
  backend->keys({key::kEsc, key::kEsc});
  run();
  EXPECT_TRUE(sawText("La fattura n\xC2\xB0 FT-77 \xC3\xA8 gi\xC3\xA0 registrata in contabilit\xC3\xA0."));
  EXPECT_TRUE(saved("A", "000002").empty());
}

TEST_F(HeaderScreens, HeaderEditedAgainFromTheGrid) {
  setCustomerPayment("005");
  openDocument("V", "", "10032026");
  backend->text(kCustomer);
  backend->text("PRIMA");
  acceptSaleHeader();
  vatRow("800101", "22", "1000");
  backend->key(key::kF8);  // the header again, over what was typed
  backend->key(key::kEnter);
  backend->text("SECONDA");
  backend->key(key::kF10);   // MEMBIS: the grid again on its first row
  backend->key(key::kDown);  // a new row after it
  vatRow("800101", "10", "500");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Testa fattura di vendita"));
  EXPECT_EQ(saved("V", "000001"), (std::vector<std::string>{"A C 000001 1770.00 0.00", "J G 800101 0.00 1000.00",
                                                            "J G 800101 0.00 500.00", "R G 360101 0.00 270.00"}));
  std::optional<StoredInvoice> inv = storedInvoice("V", "000001");
  ASSERT_TRUE(inv);
  EXPECT_EQ(trimmed(inv->header.descr), "SECONDA");
  EXPECT_EQ(inv->header.paymentCode, "005");  // the customer's
  expectSoundBooks();
}

// F8 "Vedi pagamenti" shows the list and comes back to the header with what
// was typed in it; the invoice is then saved with it.
TEST_F(HeaderScreens, PaymentsListComesBackToTheHeader) {
  open();
  ASSERT_TRUE(saveNew(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 100.00, " 22", 22.00)}).ok());
  areas().closeAll();
  static int listed = 0;
  listed = 0;
  rt.functions().add("DISPPAGAUT", [](Runtime&, Args&) {  // as the payments' list: true once left
    ++listed;
    return Value::logical(true);
  });
  openDocument("V", "1", "10032026");
  backend->key(key::kEnter);  // the customer as stored
  backend->text("VISTI I PAGAMENTI");
  backend->key(key::kF8);
  backend->key(key::kF10);  // still the header: the grid
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(trimmed(headDescrStored("V", "000001")), "VISTI I PAGAMENTI");
  expectSoundBooks();
}

TEST_F(HeaderScreens, ExemptCodeShowsItsDescriptionAndStoresNoVat) {
  openDocument("V", "", "10032026");
  backend->text(kCustomer);
  backend->key(key::kEnter);
  acceptSaleHeader();
  backend->text("G");
  backend->text("800101");
  backend->text("58");
  backend->key(key::kEnter);
  backend->text("100");
  backend->key(key::kEnter);  // no VAT to type: the next row
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("ESENTE ART"));
  EXPECT_EQ(saved("V", "000001"), (std::vector<std::string>{"A C 000001 100.00 0.00", "J G 800101 0.00 100.00"}));
  std::optional<StoredInvoice> inv = storedInvoice("V", "000001");
  ASSERT_TRUE(inv);
  ASSERT_EQ(inv->lines.size(), 1u);
  EXPECT_EQ(inv->lines[0].vat, 0.0);
  expectSoundBooks();
}

TEST_F(HeaderScreens, ReadOnlyDocumentRefusedByTheGridCheck) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7*tmov")}));
  rt.service<Variables>().setPublic("MTOTFT", Value::number(0, 12, 2));
  for (bool readOnly : {false, true}) {
    rt.service<Variables>().setPublic("MDOCGELATO", yes(readOnly));
    if (readOnly) backend->key(key::kEnter);
    EXPECT_EQ(ok("TABCTRLVE", {yes(false)}), !readOnly);
  }
  EXPECT_TRUE(sawText("Documento congelato"));
  areas().closeAll();
}

}  // namespace
}  // namespace kob::invoices::test
