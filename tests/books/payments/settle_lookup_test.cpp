// The lists of open items and payments through the headless console:
// "Saldaconto" on a customer row offers the residual of a partly paid
// invoice and writes it with the invoice's reference into the row; an
// unpaid invoice with withholding gets the whole withholding payment;
// "Vedi pagamenti" lists the payments of the invoice.
#include <gtest/gtest.h>

#include "tests/books/payments/payments_fixture.h"
#include "platform/core/text.h"

namespace kob::payments::test {
namespace {

using Rows = std::vector<std::string>;

class SettleLookupTest : public PaymentsTest {
 protected:
  // A new payment with one customer row being typed.
  void customerRow(Date date) {
    startPayment(date);
    journal::EditRow r;
    r.kind = "C";
    r.code = kCustomer;
    r.side = "A";
    journal::appendEditRow(area("tmov"), r);
    area("tmov").commit();
    area("tmov").goTop();
  }
};

TEST_F(SettleLookupTest, ResidualOfAPartlyPaidInvoiceGoesToTheRow) {
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 2)), {line("800101", 1000.00, " 22", 220.00)}).ok());
  const std::string sale = lastNumber;
  pay(item("V", sale, day(3, 2), "C", kCustomer), 500.00, day(3, 20));
  customerRow(day(4, 1));
  backend->key(key::kEnter);
  EXPECT_FALSE(call("LKPFATT", {txt(std::string("C") + kCustomer)}).asLogical());
  EXPECT_TRUE(sawText("Selezione fattura"));
  EXPECT_TRUE(sawText("V " + sale + "     02/03/2026         720,00  V " + sale + " 02/03/2026"));
  const journal::EditRow row = journal::readEditRows(area("tmov")).front();
  EXPECT_DOUBLE_EQ(row.amount, 720.00);
  EXPECT_EQ(row.refType + row.refNumber + row.refDate.dtos(), "V " + sale + "20260302");
  EXPECT_EQ(trimRight(row.descr), "Rif. V " + sale + " del 02/03/2026");

  newDocument("V ", sale, day(3, 2));
  backend->key(key::kEnter);
  EXPECT_TRUE(ok("DISPPAGAUT"));
  EXPECT_TRUE(sawText("Documenti derivati"));
  EXPECT_TRUE(sawText("20/03/2026 P 000001         500,00"));
}

TEST_F(SettleLookupTest, UnpaidInvoiceWithWithholdingGetsTheWholePayment) {
  const std::string invoice = saveWithWithholding('V', day(5, 2), professional());
  customerRow(day(5, 20));
  backend->key(key::kEnter);
  EXPECT_TRUE(call("LKPFATT", {txt(std::string("C") + kCustomer)}).asLogical());
  EXPECT_TRUE(sawText("*"));
  EXPECT_EQ(editRows(), (Rows{"C 000001 A 1268.80", "G 140103 D 208.00", "G 160201 D 1060.80"}));
  saveEdit();
  EXPECT_TRUE(OpenItems::unpaid(rt, "C", kCustomer).empty());
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::payments::test
