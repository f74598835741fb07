// The analytic fix of company 997: which rows it changes, the analytic code
// of a type, the protocol counter raised only upwards, the company it runs in.
#include <gtest/gtest.h>

#include <tuple>

#include "books/importers/analytic_fix.h"
#include "tests/books/importers/importers_fixture.h"

namespace kob::importers::test {
namespace {

// A row analyticChange accepts when its flag is true: class A, on an account, with the purchase
// VAT letter; the tests change one field at a time to leave that case.
common::JournalRecord purchaseVatRow(const char* type, const char* number) {
  common::JournalRecord r;
  r.type = type;
  r.number = number;
  r.cls = 'A';
  r.kind = common::PartyKind::Account;
  r.letter = common::RowLetter::PurchaseVat;
  return r;
}

TEST(AnalyticFix, ChangesOnlyPurchaseVatRowsOfSubTAccounts) {
  const auto change = analyticChange(purchaseVatRow("A5", "000123"), true);
  ASSERT_TRUE(change);
  // The sub-code comes from the type A5 and the protocol from the last four digits of the number:
  // 000123 gives 0123.
  EXPECT_EQ(change->sub, "005");
  EXPECT_EQ(change->protocol, "0123");
  // With the flag false nothing changes, even for this row.
  EXPECT_FALSE(analyticChange(purchaseVatRow("A5", "000123"), false));
  common::JournalRecord sale = purchaseVatRow("V ", "000001");
  sale.cls = 'V';
  EXPECT_FALSE(analyticChange(sale, true));
  common::JournalRecord head = purchaseVatRow("A ", "000001");
  head.letter = common::RowLetter::Head;
  EXPECT_FALSE(analyticChange(head, true));
}

TEST(AnalyticFix, CodesAndFillers) {
  EXPECT_EQ(analyticCodeOf("A5"), "005");
  // The second character of the type counts as a digit or a letter: 5 gives 005, B gives 011, a
  // blank 000.
  EXPECT_EQ(analyticCodeOf("AB"), "011");
  EXPECT_EQ(analyticCodeOf("A "), "000");
  // raisedFiller sets the leading S and raises the four-digit counter only upwards: 0010 becomes
  // 0012, stays 0010 for 9, and an empty filler becomes S0003.
  EXPECT_EQ(raisedFiller("N0010xyz", 12), "S0012xyz");
  EXPECT_EQ(raisedFiller("S0010", 9), "S0010");
  EXPECT_EQ(raisedFiller("", 3), "S0003");
}

class AnalyticFixRun : public ImportersTest {};

TEST_F(AnalyticFixRun, WritesTheRowsAndRaisesTheCounter) {
  addAccounts({{"600101", "ACQUISTI", "3"}, {"600102", "ALTRI", "3"}});
  areas().closeAll();
  openTables();
  dbf::WorkArea& pdc = area("pdc");
  pdc.setOrder(1);
  ASSERT_TRUE(pdc.seek(txt("600101"), false, false) && pdc.found());
  ASSERT_TRUE(pdc.lockRecord(pdc.recno(), false));
  // SCONTO T on 600101 is what lets its rows be changed; 600102 stays without it.
  pdc.put(pdc.fieldPos("SCONTO") - 1, txt("T"));
  pdc.commit();
  pdc.unlock(0);
  // The counter of causal AB starts at 5, below the protocol 0042 the fix will meet.
  appendAsIs("tabe", {{"TIPO", txt("L")}, {"CODICE", txt("011")}, {"FILLER", txt("S0005")}});
  const Date d = day(3, 1);
  // Each row in a document of its own with its head row on the supplier's
  // account, as the journal keeps them.
  auto put = [&](const char* letter, const char* code, const char* number) {
    // The head row A on the supplier's account credits 10 and the other row debits 10, so each
    // document balances.
    for (const auto& [l, c, debit, credit] : {std::tuple{"A", "320101", 0, 10}, std::tuple{letter, code, 10, 0}})
      appendAsIs("mov", {{"DATA", Value::date(d)}, {"CAUS", txt("AB")}, {"CDOC", txt("A")}, {"NDOC", txt(number)},
                         {"RIGA", txt(l)}, {"CONTIP", txt("G")}, {"CODICE", txt(c)}, {"DARE", num(debit)},
                         {"AVERE", num(credit)}});
  };
  put("I", "600101", "000042");
  put("I", "600102", "000043");
  // Same account but letter R, so only the first of the three documents qualifies and one row is
  // corrected.
  put("R", "600101", "000044");
  const common::Outcome out = fixAnalyticData(context());
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.message, "Righe corrette: 1.");
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  auto at = [&](const char* number, const char* letter) {
    EXPECT_TRUE(m.seek(txt(d.dtos() + "AB" + number + letter), false, false) && m.found()) << number << letter;
  };
  at("000042", "I");
  // Text fields keep their width: SCONTO has 6 and CODDEL 7 characters, padded with blanks.
  EXPECT_EQ(m.text("SCONTO"), "011   ");
  EXPECT_EQ(m.text("CODDEL"), "0042   ");
  EXPECT_EQ(m.text("CODICE"), "600101") << "the fields the fix leaves alone are kept";
  EXPECT_EQ(m.get(m.fieldPos("DARE") - 1).asNumber(), 10);
  at("000043", "I");
  EXPECT_EQ(trimmed(m.text("SCONTO")), "");
  at("000044", "R");
  EXPECT_EQ(trimmed(m.text("CODDEL")), "");
  dbf::WorkArea& t = area("tabe");
  t.setOrder(1);
  ASSERT_TRUE(t.seek(txt("L011"), false, false) && t.found());
  // The counter rises from 0005 to 0042, the protocol of the changed row.
  EXPECT_EQ(t.text("FILLER").substr(0, 5), "S0042");
  expectSoundBooks();
}

TEST_F(AnalyticFixRun, TheCompanyIsTheFolderNamesCode) {
  ImportContext ctx = context();
  ctx.folder = "/dati/2026/prova.997/";
  // The code is what follows the dot in the last folder name.
  EXPECT_EQ(companyCode(ctx), "997");
  ctx.folder = "/dati/2026/prova.001/";
  EXPECT_EQ(companyCode(ctx), "001");
}

}  // namespace
}  // namespace kob::importers::test
