// Open items and what is paid on them: an invoice settled by two payments,
// an unreferenced debit row, an item carried into the opening balance, the
// split-payment document, the balance of a party and the automatic payment
// of a partly paid purchase; the checker of the books after each scenario.
#include <gtest/gtest.h>

#include "tests/books/payments/payments_fixture.h"

namespace kob::payments::test {
namespace {

using Rows = std::vector<std::string>;

class OpenItemsTest : public PaymentsTest {};

// A sale of 1,000.00 with 220.00 VAT makes one item of 1,220.00 for the customer. The two payments
// of 500.00 and 720.00 add up to exactly that amount, so the item closes only after the second
// one.
TEST_F(OpenItemsTest, InvoicePaidByTwoPaymentsIsSettled) {
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 2)), {line("800101", 1000.00, " 22", 220.00)}).ok());
  const OpenItemKey sale = item("V", lastNumber, day(3, 2), "C", kCustomer);
  EXPECT_DOUBLE_EQ(paid(sale), 0);
  ASSERT_EQ(OpenItems::unpaid(rt, "C", kCustomer).size(), 1u);
  pay(sale, 500.00, day(3, 20));
  EXPECT_DOUBLE_EQ(paid(sale), 500.00);
  std::vector<OpenItem> open = OpenItems::unpaid(rt, "C", kCustomer);
  ASSERT_EQ(open.size(), 1u);
  // After the first payment the residual is 1,220.00 - 500.00 = 720.00.
  EXPECT_DOUBLE_EQ(open[0].residual(), 720.00);
  pay(sale, 720.00, day(4, 20));
  EXPECT_DOUBLE_EQ(paid(sale), 1220.00);
  EXPECT_TRUE(OpenItems::unpaid(rt, "C", kCustomer).empty());
  EXPECT_DOUBLE_EQ(call("SALDOCLIFOR", {txt(std::string("C") + kCustomer), Value::date(day(12, 31))}).asNumber(), 0);
  EXPECT_DOUBLE_EQ(call("SALDOCLIFOR", {txt(std::string("C") + kCustomer), Value::date(day(3, 31))}).asNumber(), 0)
      << "an item dated up to the date counts with every payment made on it, later ones included";
  expectSoundBooks();
}

// The advance is a plain "P " document whose customer row carries no document reference. It
// therefore pays nothing on the 122.00 sale and becomes an open item of its own.
TEST_F(OpenItemsTest, UnreferencedDebitRowIsAnItemNotAPayment) {
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 2)), {line("800101", 100.00, " 22", 22.00)}).ok());
  const OpenItemKey sale = item("V", lastNumber, day(3, 2), "C", kCustomer);
  const std::string advance = savePlain("P ", day(3, 5), {{"C", kCustomer, "D", 300.00, "ANTICIPO"}, {"G", "160201", "A", 300.00, ""}});
  EXPECT_DOUBLE_EQ(paid(sale), 0) << "a row without reference pays nothing";
  std::vector<OpenItem> open = OpenItems::unpaid(rt, "C", kCustomer);
  // The sale's item comes first and the advance second, which is why the test reads the advance
  // from open[1].
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[1].key.text(), item("P", advance, day(3, 5), "C", kCustomer).text());
  EXPECT_DOUBLE_EQ(open[1].residual(), 300.00);
  pay(open[1].key, 300.00, day(3, 9));
  ASSERT_EQ(OpenItems::unpaid(rt, "C", kCustomer).size(), 1u);
  // Once the advance has been paid, only the sale's 122.00 is left in the balance.
  EXPECT_DOUBLE_EQ(OpenItems::balance(rt, "C", kCustomer, day(12, 31)), 122.00);
  expectSoundBooks();
}

// The opening entry is dated the first day of the year. Only its "L" row carries a reference, to
// invoice V 000077 of 10 December of the previous year.
TEST_F(OpenItemsTest, OpeningBalanceItemIsPaidByRowsReferringToTheOriginInvoice) {
  const Date open = day(1, 1), origin = Date::fromYmd(kYear - 1, 12, 10);
  auto row = [&](const char* letter, const char* kind, const char* code, double debit, double credit, bool ref) {
    data::FieldValues f{{"DATA", Value::date(open)},    {"CAUS", txt("BA")},          {"CDOC", txt("P")},
                        {"NDOC", txt("000001")},         {"RIGA", txt(letter)},         {"CONTIP", txt(kind)},
                        {"CODICE", txt(code)},           {"DARE", num(debit)},          {"AVERE", num(credit)}};
    if (ref) {
      f.push_back({"DDOCUM", Value::date(origin)});
      f.push_back({"CDOCUM", txt("V ")});
      f.push_back({"NDOCUM", txt("000077")});
    }
    return f;
  };
  writeRows({row("A", "G", "160201", 0, 610.00, false), row("R", "C", kCustomer, 610.00, 0, false),
             row("L", "C", kCustomer, 610.00, 0, true)});
  const OpenItemKey carried = item("V", "000077", origin, "C", kCustomer);
  // The single unpaid item is keyed by the origin invoice taken from the referencing row, not by
  // the opening document itself.
  std::vector<OpenItem> items = OpenItems::unpaid(rt, "C", kCustomer);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].key.text(), carried.text());
  // The payment refers to that same origin key, so it settles the 610.00 carried into the year.
  pay(carried, 610.00, day(2, 3));
  EXPECT_DOUBLE_EQ(paid(carried), 610.00);
  EXPECT_TRUE(OpenItems::unpaid(rt, "C", kCustomer).empty());
  expectSoundBooks();
}

// The VAT code "22Y" marks the split payment. The 220.00 of VAT counts as paid as soon as the
// invoice is saved, which leaves 1,000.00 of the 1,220.00 item open.
TEST_F(OpenItemsTest, SplitPaymentDocumentPaysTheVat) {
  acceptMessages();
  ASSERT_TRUE(saveNew(header('V', "V", "", day(6, 1)), {line("800101", 1000.00, "22Y", 220.00)}).ok());
  const OpenItemKey sale = item("V", lastNumber, day(6, 1), "C", kCustomer);
  EXPECT_DOUBLE_EQ(paid(sale), 220.00);
  std::vector<OpenItem> open = OpenItems::unpaid(rt, "C", kCustomer);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_DOUBLE_EQ(open[0].residual(), 1000.00);
  expectSoundBooks();
}

// The purchase item is 500.00 + 110.00 = 610.00. After 200.00 is paid, the residual is 410.00.
TEST_F(OpenItemsTest, AutomaticPaymentOfAPartlyPaidPurchaseProposesTheResidual) {
  ASSERT_TRUE(saveNew(header('A', "A", "", day(5, 4)), {line("600101", 500.00, " 22", 110.00)}).ok());
  const std::string purchase = lastNumber;
  pay(item("A", purchase, day(5, 4), "F", kSupplier), 200.00, day(5, 10));
  // PREPPAGAUT works from the document set here and from the public variables MCPARTE and
  // MDUPLICA, so all three are prepared before the call.
  newDocument("A ", purchase, day(5, 4));
  rt.service<Variables>().setPublic("MCPARTE", txt(""));
  rt.service<Variables>().setPublic("MDUPLICA", yes(false));
  ASSERT_TRUE(ok("PREPPAGAUT"));
  // The proposed payment debits the supplier and credits account 160201, both for the 410.00
  // residual.
  EXPECT_EQ(editRows(), (Rows{"F 000002 D 410.00", "G 160201 A 410.00"}));
  EXPECT_EQ(rt.service<Variables>().text("MTDOC"), "P ");
  select("mov");
  // The expected number is the next free "P " number for that date, read with mov selected.
  const std::string next = call("NEXTMOVPN", {txt("P "), Value::date(day(5, 4))}).textCopy();
  EXPECT_EQ(rt.service<Variables>().text("MNDOC"), next);
  ASSERT_TRUE(ok("MEMMOVPN"));
  // With the stored payment the item is settled: 200.00 + 410.00 = 610.00.
  EXPECT_DOUBLE_EQ(paid(item("A", purchase, day(5, 4), "F", kSupplier)), 610.00);
  EXPECT_TRUE(OpenItems::unpaid(rt, "F", kSupplier).empty());
  expectSoundBooks();
}

TEST_F(OpenItemsTest, AutomaticPaymentOfAnInvoiceWithWithholdingIsTheWithholdingPayment) {
  const std::string purchase = saveWithWithholding('A', day(6, 3), professional(41.60));
  newDocument("A ", purchase, day(6, 3));
  rt.service<Variables>().setPublic("MCPARTE", txt(""));
  rt.service<Variables>().setPublic("MDUPLICA", yes(false));
  rt.service<Variables>().setPublic("ARITEN", Value::array(std::vector<Value>{}));
  ASSERT_TRUE(ok("PREPPAGAUT"));
  // The supplier row carries the whole 1,268.80. The bank row gets what remains after the two
  // credits: 1,268.80 - 208.00 - 41.60 = 1,019.20.
  EXPECT_EQ(editRows(), (Rows{"F 000002 D 1268.80", "G 360201 A 208.00", "G 380102 A 41.60", "G 160201 A 1019.20"}));
  EXPECT_EQ(rt.service<Variables>().text("MTDOC"), "P ");
  ASSERT_TRUE(ok("MEMMOVPN"));
  EXPECT_DOUBLE_EQ(paid(item("A", purchase, day(6, 3), "F", kSupplier)), 1268.80);
  EXPECT_TRUE(OpenItems::unpaid(rt, "F", kSupplier).empty());
  backend->key(key::kEnter);  // the message
  newDocument("A ", purchase, day(6, 3));
  rt.service<Variables>().setPublic("ARITEN", Value::array(std::vector<Value>{}));
  // Once the purchase is fully paid, a second PREPPAGAUT fails with the already-paid message and
  // proposes no rows.
  EXPECT_FALSE(ok("PREPPAGAUT")) << "nothing is left to pay";
  EXPECT_TRUE(sawText("Il documento risulta gi\xC3\xA0 pagato."));
  EXPECT_TRUE(editRows().empty());

  // Partly paid already: still the withholding payment, which the user
  // adjusts in the journal grid before saving it.
  const std::string sale = saveWithWithholding('V', day(6, 4), professional());
  pay(item("V", sale, day(6, 4), "C", kCustomer), 500.00, day(6, 5));
  newDocument("V ", sale, day(6, 4));
  rt.service<Variables>().setPublic("ARITEN", Value::array(std::vector<Value>{}));
  ASSERT_TRUE(ok("PREPPAGAUT"));
  // The proposal still covers the whole invoice, even though 500.00 has been paid. The bank row is
  // 1,268.80 - 208.00 = 1,060.80.
  EXPECT_EQ(editRows(), (Rows{"C 000001 A 1268.80", "G 140103 D 208.00", "G 160201 D 1060.80"}));
  EXPECT_EQ(rt.service<Variables>().text("MTDOC"), "P ");
  const std::vector<OpenItem> open = OpenItems::unpaid(rt, "C", kCustomer);
  ASSERT_EQ(open.size(), 1u);
  // The open item shows what is really owed: 1,268.80 - 500.00 = 768.80.
  EXPECT_DOUBLE_EQ(open[0].residual(), 768.80);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::payments::test
