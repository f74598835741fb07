// Payments of invoices with a withholding: the rows the withholding payment
// proposes for a customer and for a supplier balance, the withholding row
// is copied onto the saved payment, an item is not paid twice in one
// payment, an invoice without withholding row is refused, and the form's
// rules over the editor's variables; the checker of the books after each.
#include <gtest/gtest.h>

#include "books/withholding/withholding_form.h"
#include "platform/core/text.h"
#include "tests/books/payments/payments_fixture.h"

namespace kob::payments::test {
namespace {

using Rows = std::vector<std::string>;

// The fixture adds nothing to PaymentsTest; the tests find rows of `mov` in order 1 by the date,
// the type padded to two characters, the number and the row letter, "A" for the head row and "B"
// for the withholding row.
class WithholdingPaymentTest : public PaymentsTest {};

TEST_F(WithholdingPaymentTest, CustomerAndSupplierPaymentsBalance) {
  // Class 'V' is a sale paid by the customer and 'A' a purchase paid to the supplier; `other` is
  // the other contributions withheld, `rows` the edit rows the withholding payment must propose.
  struct Case {
    char cls;
    double other;
    Rows rows;
  };
  // The party row is 1,000.00 + 40.00 + 228.80 = 1,268.80; the customer's bank row is 1,268.80 -
  // 208.00 = 1,060.80 with or without other contributions, while the supplier's is 1,268.80 -
  // 208.00 - 41.60 = 1,019.20 with a row of its own for the 41.60.
  const Case cases[] = {
      {'V', 0, {"C 000001 A 1268.80", "G 140103 D 208.00", "G 160201 D 1060.80"}},
      {'V', 41.60, {"C 000001 A 1268.80", "G 140103 D 208.00", "G 160201 D 1060.80"}},
      {'A', 41.60, {"F 000002 D 1268.80", "G 360201 A 208.00", "G 380102 A 41.60", "G 160201 A 1019.20"}},
  };
  // Each case saves its own December invoice and starts a payment on the 10th, so every case
  // leaves its own documents to check.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.cls) + " " + std::to_string(c.other));
    const std::string invoice = saveWithWithholding(c.cls, day(12, 1), professional(c.other));
    const std::string payment = startPayment(day(12, 10));
    // PREPRITEN is called with `mov` standing on the invoice's head row, the empty payment just
    // started in the editor's variables.
    onHead(c.cls == 'V' ? "V" : "A", invoice, day(12, 1));
    ASSERT_TRUE(ok("PREPRITEN"));
    EXPECT_EQ(editRows(), c.rows);
    const std::vector<journal::EditRow> rows = journal::readEditRows(area("tmov"));
    // The withholding account's row falls due on 15 January of the next year, the date SCADRITEN
    // gives for 10 December and day 15.
    EXPECT_EQ(rows[1].dueDate, Date::fromYmd(kYear + 1, 1, 15));
    saveEdit();
    const Rows stored = this->stored("P ", payment, day(12, 10));
    // The saved payment ends with its "R" row, and of its rows exactly one starts with "B".
    EXPECT_EQ(stored.back().substr(0, 2), "R ");
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](const std::string& s) { return s[0] == 'B'; }), 1)
        << "the withholding row is copied once";
    const char* invoiceType = c.cls == 'V' ? "V " : "A ";
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    ASSERT_TRUE(m.seek(txt(day(12, 1).dtos() + invoiceType + invoice + "B"), false, false) && m.found());
    const withholding::WithholdingValues original = withholding::WithholdingRow::read(m);
    ASSERT_TRUE(m.seek(txt(day(12, 10).dtos() + "P " + payment + "B"), false, false) && m.found());
    EXPECT_EQ(m.text("CDOC"), "P") << "the copy takes the payment's identity";
    EXPECT_EQ(m.text("CDOCUM") + m.text("NDOCUM"), invoiceType + invoice);
    // The index handed to get is the one fieldPos gives, less one.
    EXPECT_EQ(m.get(m.fieldPos("DDOCUM") - 1).asDate(), day(12, 1));
    const withholding::WithholdingValues copy = withholding::WithholdingRow::read(m);
    EXPECT_DOUBLE_EQ(copy.fee, original.fee);
    EXPECT_DOUBLE_EQ(copy.withheld, original.withheld);
    EXPECT_DOUBLE_EQ(copy.otherWithheld, original.otherWithheld);
    const OpenItemKey key = item(c.cls == 'V' ? "V" : "A", invoice, day(12, 1), c.cls == 'V' ? "C" : "F",
                                 c.cls == 'V' ? kCustomer : kSupplier);
    // The item counts as paid for the whole 1,268.80, the withheld part included.
    EXPECT_DOUBLE_EQ(paid(key), 1268.80);
    // ARITEN is kept aside and set back after reopen, so the second save sees the same attached
    // withholdings; an unchanged row count shows it adds no second copy.
    Value attached = rt.service<Variables>().value("ARITEN");
    reopen("P ", payment, day(12, 10));
    rt.service<Variables>().setPublic("ARITEN", attached);
    saveEdit();
    EXPECT_EQ(this->stored("P ", payment, day(12, 10)).size(), stored.size()) << "saving again copies nothing more";
    expectSoundBooks();
  }
}

// The same invoice proposed twice into one payment is refused, and so is an invoice with no
// withholding row.
TEST_F(WithholdingPaymentTest, RefusalsOfTheWithholdingPayment) {
  const std::string invoice = saveWithWithholding('V', day(7, 1), professional());
  startPayment(day(7, 5));
  onHead("V", invoice, day(7, 1));
  ASSERT_TRUE(ok("PREPRITEN"));
  // This Enter answers the message box of the second PREPRITEN.
  backend->key(key::kEnter);
  onHead("V", invoice, day(7, 1));
  EXPECT_FALSE(ok("PREPRITEN"));
  EXPECT_TRUE(sawText("Ritenuta già presente nel documento corrente"));
  // The three rows of the first proposal stay as they were.
  EXPECT_EQ(editRows().size(), 3u);

  ASSERT_TRUE(saveNew(header('V', "V", "", day(7, 2)), {line("800101", 100.00, " 22", 22.00)}).ok());
  startPayment(day(7, 6));
  area("tmov").zap();
  // One blank row in the edit copy, so that the emptying done by the refusal can be seen.
  journal::appendEditRow(area("tmov"), journal::EditRow{});
  onHead("V", lastNumber, day(7, 2));
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("PREPRITEN"));
  EXPECT_TRUE(sawText("Non trovata ritenuta"));
  EXPECT_TRUE(editRows().empty()) << "the edit copy is emptied";
}

// Fee 1,000.00 with a flat refund of 150.00: 20 % of 1,150.00 is 230.00 and 22 % VAT of it is
// 253.00.
TEST_F(WithholdingPaymentTest, StoredWithholdingReadsBackWithItsRate) {
  withholding::WithholdingValues v;
  v.fee = 1000;
  v.flatRefund = 150;
  v.vatRate = 22;
  v.vat = 253.00;
  v.rate = 20;
  v.withheld = 230.00;
  const std::string invoice = saveWithWithholding('A', day(8, 3), v);
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  ASSERT_TRUE(m.seek(txt(day(8, 3).dtos() + "A " + invoice + "B"), false, false) && m.found());
  const withholding::WithholdingValues back = withholding::WithholdingRow::read(m);
  EXPECT_DOUBLE_EQ(back.rate, 20.00);
  EXPECT_DOUBLE_EQ(back.withheld, 230.00);
  EXPECT_DOUBLE_EQ(back.flatRefund, 150.00);
  // No taxable percent was set, yet it reads back as 100.
  EXPECT_DOUBLE_EQ(back.taxablePercent, 100);
  EXPECT_DOUBLE_EQ(back.vat, 253.00);
  EXPECT_DOUBLE_EQ(withholding::WithholdingAmounts::withheldOf(back), 230.00) << "not 264.50";
  expectSoundBooks();
}

TEST_F(WithholdingPaymentTest, FormRulesOverTheEditorVariables) {
  Variables& vars = rt.service<Variables>();
  PrivateScope scope(rt);
  withholding::WithholdingValues v;
  v.fee = 1000;
  v.contribution = 40;
  v.vatRate = 22;
  v.rate = 20;
  // The form's variables are declared in the private scope from `v`, before class "A" is set for
  // the calculations.
  withholding::WithholdingForm::declare(scope, v);
  vars.setPublic("MCLASDOC", txt("A"));
  ASSERT_TRUE(ok("_CLCIVARIT"));
  // 22 % of 1,000.00 + 40.00 = 1,040.00 is 228.80.
  EXPECT_DOUBLE_EQ(rt.service<Variables>().value("MIVA").asNumber(), 228.80);
  ASSERT_TRUE(ok("_CLCRR"));
  // Withheld 20 % of 1,040.00 = 208.00; the net 1,040.00 + 228.80 - 208.00 = 1,060.80.
  EXPECT_DOUBLE_EQ(rt.service<Variables>().value("RITACC").asNumber(), 208.00);
  EXPECT_DOUBLE_EQ(rt.service<Variables>().value("RITNETTO").asNumber(), 1060.80);
  EXPECT_DOUBLE_EQ(rt.service<Variables>().value("RITTOTALE").asNumber(), 1040.00);
  rt.service<Variables>().assign("DOCRIT", txt("L"));
  ASSERT_TRUE(ok("AGGTOTRIT"));
  EXPECT_DOUBLE_EQ(rt.service<Variables>().value("RITINPS").asNumber(), 32.91) << "1,040 x 0.95 x 0.0333 = 32.9004, rounded up";
  rt.service<Variables>().assign("RITACC", Value::number(208.01, 12, 2));
  ASSERT_TRUE(ok("_CLCRR"));
  EXPECT_DOUBLE_EQ(rt.service<Variables>().value("RITACC").asNumber(), 208.01) << "a cent of difference is kept";
  // A rate of 23 is not in the table; the Enter answers the message that follows.
  rt.service<Variables>().assign("MALIQ", Value::number(23, 2, 0));
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("_CLCIVARIT"));
  EXPECT_TRUE(sawText("Aliquota IVA non presente in tabella"));
  EXPECT_EQ(call("SCADRITEN", {Value::date(day(12, 10)), num(15)}).asDate(), Date::fromYmd(kYear + 1, 1, 15));
}

}  // namespace
}  // namespace kob::payments::test

namespace kob::payments::test {
namespace {

// The test class adds bRow, which gives the withholding row of a document, or nullopt when there
// is none; when it finds it, `mov` stays on that row.
class WithholdingCopyTest : public PaymentsTest {
 protected:
  std::optional<withholding::WithholdingValues> bRow(const std::string& type, const std::string& number, Date date) {
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    if (!(m.seek(txt(date.dtos() + padRight(type, 2) + number + "B"), false, false) && m.found()))
      return std::nullopt;
    return withholding::WithholdingRow::read(m);
  }
};

// Once the payment has copied the invoice's withholding row, saving the invoice again with new
// amounts must rewrite that copy.
TEST_F(WithholdingCopyTest, PaymentCopyFollowsTheInvoiceWhenItChanges) {
  withholding::WithholdingValues v;
  v.fee = 1000;
  v.vatRate = 22;
  v.vat = 220;
  v.rate = 20;
  v.withheld = 208;
  const std::string invoice = saveWithWithholding('A', day(9, 1), v);
  const std::string payment = startPayment(day(9, 20));
  onHead("A", invoice, day(9, 1));
  ASSERT_TRUE(ok("PREPRITEN"));
  saveEdit();
  ASSERT_TRUE(bRow("P", payment, day(9, 20)));
  // 208.00 is the withheld amount `v` was saved with, read back from the copy.
  EXPECT_DOUBLE_EQ(bRow("P", payment, day(9, 20))->withheld, 208.00);

  // The invoice saved again with 2,000.00 and 408.00 withheld.
  std::optional<invoices::StoredInvoice> inv = invoices::InvoiceRead::read(rt, "A ", invoice);
  ASSERT_TRUE(inv);
  v.fee = 2000;
  v.vat = 440;
  v.withheld = 408;
  inv->header.total = 0;
  inv->header.withholding = "S";
  inv->header.withholdingRow = {withholding::WithholdingRow::journalRow(v)};
  // The invoice is saved again as its screen saves it, with fee 2,000.00, VAT 440.00 and 408.00
  // withheld.
  ASSERT_TRUE(invoices::InvoiceSave::saveOnScreen(rt, inv->header, {line("600101", 2000.00, " 22", 440.00)}).ok());
  const std::optional<withholding::WithholdingValues> copy = bRow("P", payment, day(9, 20));
  ASSERT_TRUE(copy);
  EXPECT_DOUBLE_EQ(copy->fee, 2000.00);
  EXPECT_DOUBLE_EQ(copy->withheld, 408.00);
  EXPECT_DOUBLE_EQ(copy->vat, 440.00);
  // `mov` still stands on the copy bRow found for the payment.
  dbf::WorkArea& m = area("mov");
  EXPECT_EQ(m.text("CDOCUM") + m.text("NDOCUM"), "A " + invoice) << "the copy keeps the payment's reference";
  EXPECT_EQ(m.text("CDOC"), "P");
  expectSoundBooks();
}

// The payment and the copy of the withholding row are written together: when the copy cannot be
// made, none of the payment is written.
TEST_F(WithholdingCopyTest, PaymentAndItsCopyAreOneWrite) {
  const std::string invoice = saveWithWithholding('V', day(10, 1), professional());
  const std::string payment = startPayment(day(10, 20));
  onHead("V", invoice, day(10, 1));
  ASSERT_TRUE(ok("PREPRITEN"));
  // The invoice's withholding row goes before the payment is saved.
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  ASSERT_TRUE(m.seek(txt(day(10, 1).dtos() + "V " + invoice + "B"), false, false) && m.found());
  ASSERT_TRUE(m.lockRecord(m.recno(), true));
  // The invoice's "B" row is marked deleted between the proposal and the save, so MEMMOVPN finds
  // no withholding to copy.
  m.setDeleted(true);
  m.commit();
  // This Enter answers the refusal that MEMMOVPN shows.
  backend->key(key::kEnter);  // the refusal
  select("mov");
  EXPECT_FALSE(ok("MEMMOVPN"));
  EXPECT_TRUE(sawText("Non trovata ritenuta"));
  EXPECT_TRUE(stored("P ", payment, day(10, 20)).empty()) << "nothing of the payment is written";
}

}  // namespace
}  // namespace kob::payments::test
