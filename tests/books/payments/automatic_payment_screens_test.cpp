// Alt+F10 "Pagamento automatico" typed in the VAT grid of "Prima Nota":
// the invoice is saved, the document form comes back on the prepared
// payment "P ", the journal grid opens on its rows and F10 writes it; the
// item is then settled. A payment that cannot be prepared leaves the saved
// invoice and says why. The checker of the books after every scenario.
#include <gtest/gtest.h>

#include "books/payments/open_items.h"
#include "books/payments/payments_module.h"
#include "books/withholding/withholding_module.h"
#include "tests/books/invoices/screen_fixture.h"

namespace kob::payments::test {
namespace {

using invoices::test::kCustomer;
using invoices::test::kSupplier;
using Rows = std::vector<std::string>;

constexpr int kAltF10 = key::functionKey(10, key::kAlt);

class AutomaticPaymentScreens : public invoices::test::InvoiceScreens {
 protected:
  AutomaticPaymentScreens() {
    withholding::registerWithholding(rt);
    registerPayments(rt);
  }
  void SetUp() override {
    InvoiceScreens::SetUp();
    preparePayments();
  }
  // The prepared payment: the document form accepted as proposed, the
  // journal grid accepted as prepared, then the document form left.
  void acceptPayment() {
    backend->key(key::kF10);
    backend->key(key::kF10);
    backend->key(key::kEsc);
  }
  std::vector<OpenItem> unpaid(const std::string& kind, const std::string& code) {
    open();
    std::vector<OpenItem> out = OpenItems::unpaid(rt, kind, code);
    areas().closeAll();
    return out;
  }
  Rows payment(const std::string& number, Date date) {
    open();
    Rows out = stored("P ", number, date);
    areas().closeAll();
    return out;
  }
};

TEST_F(AutomaticPaymentScreens, SaleSavedAndPaidWithAltF10) {
  openDocument("V", "", "10032026");
  backend->text(kCustomer);
  backend->text("VENDITA MERCI");
  acceptSaleHeader();
  vatRow("800101", "22", "1000");
  backend->key(kAltF10);
  acceptPayment();
  run();
  EXPECT_EQ(saved("V", "000001"), (Rows{"A C 000001 1220.00 0.00", "J G 800101 0.00 1000.00", "R G 360101 0.00 220.00"}));
  EXPECT_EQ(payment("000001", day(3, 10)), (Rows{"A C 000001 0.00 1220.00", "R G 160201 1220.00 0.00"}));
  EXPECT_TRUE(sawText("V 000001 del 10/03/2026"));
  EXPECT_TRUE(unpaid("C", kCustomer).empty());
  expectSoundBooks();
}

TEST_F(AutomaticPaymentScreens, PurchaseSavedAndPaidWithAltF10) {
  openDocument("A", "", "12032026");
  backend->text(kSupplier);
  backend->key(key::kEnter);  // supplier's date: the document date
  backend->text("FT-77");
  backend->key(key::kEnter);
  backend->key(key::kF10);
  vatRow("600101", "10", "500");
  backend->key(kAltF10);
  acceptPayment();
  run();
  EXPECT_EQ(saved("A", "000001"), (Rows{"A F 000002 0.00 550.00", "I G 600101 500.00 0.00", "R G 140101 50.00 0.00"}));
  EXPECT_EQ(payment("000001", day(3, 12)), (Rows{"A F 000002 550.00 0.00", "R G 160201 0.00 550.00"}));
  EXPECT_TRUE(unpaid("F", kSupplier).empty());
  expectSoundBooks();
}

TEST_F(AutomaticPaymentScreens, PaymentNotPreparedLeavesTheSavedInvoice) {
  setAutoAccount("001", "");
  openDocument("V", "", "10032026");
  backend->text(kCustomer);
  backend->text("VENDITA MERCI");
  acceptSaleHeader();
  vatRow("800101", "22", "100");
  backend->key(kAltF10);
  backend->key(key::kEnter);  // the message
  backend->key(key::kEsc);    // the document form, started afresh
  run();
  EXPECT_TRUE(sawText("Pagamento automatico non preparato."));
  EXPECT_EQ(saved("V", "000001"), (Rows{"A C 000001 122.00 0.00", "J G 800101 0.00 100.00", "R G 360101 0.00 22.00"}));
  EXPECT_TRUE(payment("000001", day(3, 10)).empty());
  const std::vector<OpenItem> open = unpaid("C", kCustomer);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_DOUBLE_EQ(open[0].residual(), 122.00);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::payments::test
