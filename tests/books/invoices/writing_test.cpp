// Writing invoices: the exact rows of a sale and of a purchase, the
// reverse-charge and split-payment documents through later saves, the years
// that generate nothing, and the checker of the books after every scenario.
#include <gtest/gtest.h>

#include "tests/books/invoices/invoice_fixture.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"

namespace kob::invoices::test {
namespace {

using Rows = std::vector<std::string>;

class Writing : public InvoiceTest {};

// Each row reads letter, kind, code, debit, credit. The customer is debited 1000 + 500 + 220 + 50
// = 1770, each taxable row is credited and the two VATs go to 360101 as 270.
TEST_F(Writing, SaleOfTwoRatesWritesTheExactRows) {
  InvoiceHeader h = header('V', "V", "", day(3, 10));
  h.descr = "VENDITA MERCI";
  SaveResult r = saveNew(h, {line("800101", 1000.00, " 22", 220.00), line("800101", 500.00, " 10", 50.00)});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(rowsOf("V", lastNumber), (Rows{"A C 000001 1770.00 0.00", "J G 800101 0.00 1000.00",
                                          "J G 800101 0.00 500.00", "R G 360101 0.00 270.00"}));
  // The reading key is the type padded to two characters, "V ".
  std::optional<StoredInvoice> back = InvoiceRead::read(rt, "V ", lastNumber);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->lines.size(), 2u);
  EXPECT_EQ(back->header.descr.substr(0, 13), "VENDITA MERCI");
  EXPECT_EQ(back->header.paymentCode, "001");
  expectSoundBooks();
}

// The supplier is credited 1000 + 100 + 220 + 22 = 1342. The " 22" VAT of 220 goes to 140101 and
// the "22I" VAT of 22 goes to 740106, each on its own row.
TEST_F(Writing, PurchaseWithNonDeductibleVatAndLongSupplierNumber) {
  InvoiceHeader h = header('A', "A", "", day(4, 2));
  h.supplierNumber = "2026/FT/000123";
  SaveResult r = saveNew(h, {line("600101", 1000.00, " 22", 220.00), line("600101", 100.00, "22I", 22.00)});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(rowsOf("A", lastNumber), (Rows{"A F 000002 0.00 1342.00", "I G 600101 1000.00 0.00",
                                          "I G 600101 100.00 0.00", "R G 140101 220.00 0.00",
                                          "R G 740106 22.00 0.00"}));
  std::optional<StoredInvoice> back = InvoiceRead::read(rt, "A ", lastNumber);
  ASSERT_TRUE(back);
  // The stored number comes back padded, so it is trimmed before all 14 characters are compared.
  EXPECT_EQ(trimRight(back->header.supplierNumber), "2026/FT/000123");
  expectSoundBooks();
}

// acceptMessages() with no count answers every message box of the save. A purchase with a "22R"
// row brings two more documents: a VR debiting 000900 with 1000 + 220 and a P debiting the
// supplier 000002 with the 220 of VAT. The purchase description then points to the VR number after
// a \xA0 separator, padded to 40.
TEST_F(Writing, ReverseChargeDocumentsFollowEverySave) {
  acceptMessages();
  SaveResult r = saveNew(header('A', "A", "", day(5, 6)), {line("600101", 1000.00, "22R", 220.00)});
  ASSERT_TRUE(r.ok());
  const std::string purchase = lastNumber;
  ASSERT_FALSE(r.vr.empty());
  ASSERT_FALSE(r.p.empty());
  EXPECT_TRUE(sawText("Sono stati automaticamente emessi"));
  EXPECT_EQ(rowsOf("VR", r.vr), (Rows{"A C 000900 1220.00 0.00", "J G 920101 0.00 1000.00", "R G 360101 0.00 220.00"}));
  EXPECT_EQ(rowsOf("P", r.p), (Rows{"A C 000900 0.00 1220.00", "R G 920101 1000.00 0.00", "R F 000002 220.00 0.00"}));
  EXPECT_EQ(headDescr("A", purchase), padRight("REVERSE CHARGE RIF. VR\xA0" + r.vr, 40));
  expectSoundBooks();

  acceptMessages();
  // Saving the same rows again reuses both numbers and rewrites three rows each, rather than
  // adding documents.
  SaveResult again = saveAgain("A", purchase, {line("600101", 1000.00, "22R", 220.00)});
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.vr, r.vr);
  EXPECT_EQ(again.p, r.p);
  EXPECT_TRUE(sawText("aggiornati"));
  EXPECT_EQ(rowsOf("VR", r.vr).size(), 3u);
  EXPECT_EQ(rowsOf("P", r.p).size(), 3u);
  expectSoundBooks();

  acceptMessages();
  // Changing the code to an ordinary " 22" removes both documents and blanks the reference in the
  // description.
  ASSERT_TRUE(saveAgain("A", purchase, {line("600101", 1000.00, " 22", 220.00)}).ok());
  EXPECT_TRUE(sawText("Sono stati automaticamente eliminati"));
  EXPECT_TRUE(rowsOf("VR", r.vr).empty());
  EXPECT_TRUE(rowsOf("P", r.p).empty());
  EXPECT_EQ(trimRight(headDescr("A", purchase)), "");
  expectSoundBooks();
}

// Both VATs, 220 + 22 = 242, land on 140101 in the purchase. The VR and the P carry only the "22R"
// row's 1000 and 220.
TEST_F(Writing, MixedReverseChargePurchaseBalances) {
  acceptMessages();
  SaveResult r =
      saveNew(header('A', "A", "", day(5, 7)), {line("600101", 1000.00, "22R", 220.00), line("600101", 100.00, " 22", 22.00)});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(rowsOf("A", lastNumber), (Rows{"A F 000002 0.00 1342.00", "I G 600101 1000.00 0.00",
                                          "I G 600101 100.00 0.00", "R G 140101 242.00 0.00"}));
  EXPECT_EQ(rowsOf("VR", r.vr), (Rows{"A C 000900 1220.00 0.00", "J G 920101 0.00 1000.00", "R G 360101 0.00 220.00"}));
  EXPECT_EQ(rowsOf("P", r.p), (Rows{"A C 000900 0.00 1220.00", "R G 920101 1000.00 0.00", "R F 000002 220.00 0.00"}));
  expectSoundBooks();
}

// A "22Y" sale brings a P that credits the customer with the VAT (220) and debits 360101 by the
// same amount.
TEST_F(Writing, SplitPaymentSaleAndItsRemoval) {
  acceptMessages();
  SaveResult r = saveNew(header('V', "V", "", day(6, 1)), {line("800101", 1000.00, "22Y", 220.00)});
  ASSERT_TRUE(r.ok());
  const std::string sale = lastNumber;
  EXPECT_EQ(rowsOf("P", r.p), (Rows{"A C 000001 0.00 220.00", "R G 360101 220.00 0.00"}));
  EXPECT_TRUE(sawText("split payment"));
  expectSoundBooks();
  acceptMessages();
  // Doubling the amounts keeps the P number and rewrites it to 440. Switching the code to " 22"
  // then removes the P.
  SaveResult again = saveAgain("V", sale, {line("800101", 2000.00, "22Y", 440.00)});
  EXPECT_EQ(again.p, r.p);
  EXPECT_EQ(rowsOf("P", r.p), (Rows{"A C 000001 0.00 440.00", "R G 360101 440.00 0.00"}));
  acceptMessages();
  ASSERT_TRUE(saveAgain("V", sale, {line("800101", 2000.00, " 22", 440.00)}).ok());
  EXPECT_TRUE(rowsOf("P", r.p).empty());
  expectSoundBooks();
}

// A sale with a split-payment row and an ordinary row: the customer is
// credited with the split-payment row's VAT only; the ordinary row's VAT is
// still due by the customer.
TEST_F(Writing, MixedSplitPaymentSaleCreditsOnlyItsSplitVat) {
  acceptMessages();
  SaveResult r = saveNew(header('V', "V", "", day(6, 2)),
                         {line("800101", 1000.00, "22Y", 220.00), line("800101", 100.00, " 22", 22.00)});
  ASSERT_TRUE(r.ok());
  // The sale itself is ordinary: 1000 + 100 + 220 + 22 = 1342 to the customer and 242 of VAT.
  EXPECT_EQ(rowsOf("V", lastNumber), (Rows{"A C 000001 1342.00 0.00", "J G 800101 0.00 1000.00",
                                          "J G 800101 0.00 100.00", "R G 360101 0.00 242.00"}));
  EXPECT_EQ(rowsOf("P", r.p), (Rows{"A C 000001 0.00 220.00", "R G 360101 220.00 0.00"}));
  expectSoundBooks();
}

TEST_F(Writing, DocumentsOf2023GenerateNothing) {
  // The company's year 2023: the journal takes documents dated in its year only.
  rt.service<Variables>().setPublic("CODAN", txt("2023"));
  for (const char* code : {"22R", "22Y"}) {
    // "22Y" makes a sale on the sale account and "22R" makes a purchase on the purchase account;
    // both are dated 20/12/2023.
    const bool sale = std::string(code) == "22Y";
    SaveResult r = saveNew(header(sale ? 'V' : 'A', sale ? "V" : "A", "", Date::fromYmd(2023, 12, 20)),
                           {line(sale ? "800101" : "600101", 100.00, code, 22.00)});
    ASSERT_TRUE(r.ok()) << code;
    EXPECT_TRUE(r.vr.empty()) << code;
    EXPECT_TRUE(r.p.empty()) << code;
  }
  EXPECT_FALSE(sawText("automaticamente"));
}

TEST_F(Writing, MissingAutomaticAccountsSaveTheInvoiceOnly) {
  // The automatic account "034" is blanked and the company reopened. The purchase is still saved,
  // but no VR or P is made and a message names the automatic accounts.
  setAutoAccount("034", "");
  open();
  acceptMessages();
  SaveResult r = saveNew(header('A', "A", "", day(5, 6)), {line("600101", 1000.00, "22R", 220.00)});
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.vr.empty());
  EXPECT_TRUE(sawText("conti automatici"));
  expectSoundBooks();
}

TEST_F(Writing, ChangedElsewhereIsRefusedAndClearsThePayment) {
  // The first save is 100 + 22. The reread header's total is set to 0, which lets the 200 + 44
  // save pass without the total check.
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 10)), {line("800101", 100.00, " 22", 22.00)}).ok());
  std::optional<StoredInvoice> inv = InvoiceRead::read(rt, "V ", lastNumber);
  ASSERT_TRUE(inv);
  inv->header.total = 0;
  ASSERT_TRUE(InvoiceSave::saveOnScreen(rt, inv->header, {line("800101", 200.00, " 22", 44.00)}).ok());
  rt.service<Variables>().assign("MPAGATO", Value::logical(true));
  acceptMessages(1);
  // The first reading's counter is out of date now.
  EXPECT_FALSE(InvoiceSave::saveOnScreen(rt, inv->header, {line("800101", 300.00, " 22", 66.00)}).ok());
  EXPECT_TRUE(sawText("modificato da un altro utente"));
  EXPECT_FALSE(rt.service<Variables>().value("MPAGATO").asLogical());
  EXPECT_EQ(rowsOf("V", lastNumber)[0], "A C 000001 244.00 0.00");
  // A header total that differs from the rows is refused as well.
  std::optional<StoredInvoice> fresh = InvoiceRead::read(rt, "V ", lastNumber);
  ASSERT_TRUE(fresh);
  acceptMessages(1);
  // The fresh reading carries the stored total 244. Rows of 300 + 66 = 366 differ from it by 244 -
  // 366 = -122.
  EXPECT_FALSE(InvoiceSave::saveOnScreen(rt, fresh->header, {line("800101", 300.00, " 22", 66.00)}).ok());
  EXPECT_TRUE(sawText("Errore nel documento :-122,00"));
  EXPECT_TRUE(sawText("Totale documento : 244,00"));
  EXPECT_TRUE(sawText("Imponibile + IVA : 366,00"));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::invoices::test
