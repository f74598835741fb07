// A payment typed through "Prima Nota": "Saldaconto" (F2 on the amount) on
// the customer row being typed lists that customer's open items, and F10
// pressed on the bank row just typed stores the payment as typed.
#include <gtest/gtest.h>

#include "tests/books/payments/payments_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::payments::test {
namespace {

class PaymentScreens : public PaymentsTest {
 protected:
  void SetUp() override {
    for (const char* f : {"ricmov", "rigmov"}) rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    rt.service<Variables>().setPublic("MAGA", yes(false));
  }
  void run() {
    try {
      call("PRG11");
    } catch (const InputExhausted& e) {
      FAIL() << e.screenDump();
    }
  }
};

TEST_F(PaymentScreens, ASettledPaymentSavedWithF10OnTheRowJustTyped) {
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 2)), {line("800101", 1000.00, " 22", 220.00)}).ok());
  const std::string sale = lastNumber;
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana\xA7pdc")}));
  appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt(kCustomer)}, {"RAGSOC", txt("ROSSI SPA")}, {"SCONTO", txt("N")},
                     {"AGGANC", txt("120101")}});
  appendAsIs("pdc", {{"CODICE", txt("160201")}, {"DENOMI", txt("BANCA")}, {"TIPO", txt("1")}});
  appendAsIs("pdc", {{"CODICE", txt("120101")}, {"DENOMI", txt("CLIENTI")}, {"TIPO", txt("1")}});
  areas().closeAll();
  backend->text("P");
  backend->keys({key::kEnter, key::kEnter});
  backend->text("20032026");
  backend->key(key::kF10);
  backend->text("C");
  backend->text(kCustomer);  // full: on to the side
  backend->text("A");        // on to the amount
  backend->key(key::kF2);    // "Saldaconto" of the customer typed
  backend->key(key::kEnter);  // the invoice chosen: its residual and reference
  backend->keys({key::kEnter, key::kEnter});
  backend->text("G");
  backend->text("160201");  // on the side: the balancing debit proposed
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Selezione fattura"));
  EXPECT_FALSE(sawText("Il saldaconto vale per le righe di clienti e fornitori."));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  EXPECT_EQ(stored("P ", "000001", day(3, 20)),
            (std::vector<std::string>{"A C 000001 0.00 1220.00", "R G 160201 1220.00 0.00"}));
  EXPECT_DOUBLE_EQ(paid(item("V", sale, day(3, 2), "C", kCustomer)), 1220.00);
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::payments::test
