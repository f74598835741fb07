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
  // A new sale of 1,000.00 at 22 % typed and saved with Alt+F10.
  void saleOfAThousandPaidAutomatically() {
    openDocument("V", "", "10032026");
    backend->text(kCustomer);
    backend->text("VENDITA MERCI");
    acceptSaleHeader();
    vatRow("800101", "22", "1000");
    backend->key(kAltF10);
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
  saleOfAThousandPaidAutomatically();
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


// Every confirm key of the journal grid on the prepared payment, from every
// state of the current row, in its first column or not: what is stored and
// what is said. F10 writes the row being typed with the document; F9 and
// Shift+F3 say their function is not available yet and Alt+F10 does
// nothing, the grid staying as it was until F10; Esc leaves the payment
// unwritten and goes back to its document form. The invoice stays saved in
// every case.
struct GridStep {
  int key;           // pressed when no text
  const char* text;  // typed
};
struct GridCase {
  const char* name;
  std::vector<GridStep> steps;  // from the grid's first row and column
  Rows payment;                 // stored by F10
};

TEST_F(AutomaticPaymentScreens, EveryConfirmKeyFromEveryStateOfTheRow) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
  appendAsIs("pdc", {{"CODICE", txt("160202")}, {"DENOMI", txt("BANCA DUE")}, {"TIPO", txt("1")}});
  areas().closeAll();
  const Rows prepared{"A C 000001 0.00 1220.00", "R G 160201 1220.00 0.00"};
  const GridStep down{key::kDown, nullptr}, enter{key::kEnter, nullptr};
  const std::vector<GridCase> states{
      {"untouched, first column", {}, prepared},
      {"untouched, other column", {enter}, prepared},
      {"changed, other column", {down, enter, {0, "160202"}}, {"A C 000001 0.00 1220.00", "R G 160202 1220.00 0.00"}},
      // The cash row cut to 1,000.00 and a new bank row, its balance proposed.
      {"new and typed, other column",
       {down, enter, enter, enter, {0, "1000"}, enter, enter, {0, "G"}, {0, "160202"}},
       {"A C 000001 0.00 1220.00", "R G 160201 1000.00 0.00", "R G 160202 220.00 0.00"}},
      {"empty, first column", {down, down}, prepared}};
  const std::vector<std::pair<const char*, int>> keys{
      {"F10", key::kF10}, {"F9", key::kF9}, {"Alt+F10", kAltF10}, {"Esc", key::kEsc}, {"Shift+F3", key::kShiftF3}};
  int sale = 0, paid = 0;
  const auto sixDigits = [](int n) {
    const std::string s = std::to_string(n);
    return std::string(6 - s.size(), '0') + s;
  };
  for (const GridCase& c : states)
    for (const auto& [name, code] : keys) {
      SCOPED_TRACE(std::string(c.name) + ", " + name);
      ++sale;
      backend->clearScript();
      const size_t seen = backend->snapshots.size();
      saleOfAThousandPaidAutomatically();
      backend->key(key::kF10);  // the payment's document form as proposed
      for (const GridStep& step : c.steps) {
        if (step.text) backend->text(step.text);
        else backend->key(step.key);
      }
      backend->key(code);
      const bool later = code == key::kF9 || code == key::kShiftF3;
      if (later) backend->key(key::kEnter);  // the message
      if (code != key::kF10 && code != key::kEsc) backend->key(key::kF10);
      // The document form: after Esc in the grid it shows the payment
      // left unwritten first, then starts afresh.
      if (code == key::kEsc) backend->key(key::kEsc);
      backend->key(key::kEsc);
      run();
      EXPECT_EQ(saved("V", sixDigits(sale)).front(), "A C 000001 1220.00 0.00");
      bool told = false;
      for (size_t i = seen; i < backend->snapshots.size(); ++i)
        for (int r = 0; r < backend->snapshots[i].rows(); ++r)
          told = told || backend->snapshots[i].rowText(r).find("Funzione non ancora disponibile") != std::string::npos;
      EXPECT_EQ(told, later);
      if (code == key::kEsc) {
        EXPECT_TRUE(payment(sixDigits(paid + 1), day(3, 10)).empty());
      } else {
        EXPECT_EQ(payment(sixDigits(++paid), day(3, 10)), c.payment);
      }
      expectSoundBooks();
    }
}

}  // namespace
}  // namespace kob::payments::test
