// The client dump's records and their rows: the fields each table gives,
// refusals with why, the purchase's sides and VAT, the nearest VAT code.
#include <gtest/gtest.h>

#include "books/importers/nafta_rows.h"
#include "books/importers/supplier_invoice_key.h"

namespace kob::importers::test {
namespace {

using common::PartyKind;
using common::RowLetter;

// Order matters. Purchase rows put the cost on the second account and the VAT on the third; sale
// rows put the VAT on the fourth.
const NaftaAccounts kAccounts{"500101", "600101", "360101", "360102"};

// The two tables list the same fields in different orders, so each is read by its own positions.
// Town and postcode trade places, and phone and fax sit at different positions. A
// backslash-escaped quote is unescaped, a NULL fiscal code reads as empty, and id 12 becomes code
// 000012.
TEST(NaftaRecords, ReadsPartiesOfBothTablesByTheirPositions) {
  NaftaDump dump;
  dump.add(1, "INSERT INTO `clienti` VALUES (12,'Rossi, l\\'oste','Via Roma 1','20100','Milano',0,0,'fax1','tel1',0,"
              "'01234567890','RSSMRA80A01F205X');");
  dump.add(2, "INSERT INTO `fornitori` VALUES (7,'Verdi','Via Po 2','Torino','10100',0,0,'tel2',0,'fax2','09876543210',"
              "NULL);");
  ASSERT_TRUE(dump.problems.empty()) << dump.problems[0].reason;
  ASSERT_EQ(dump.parties.size(), 2u);
  const NaftaParty& c = dump.parties[0];
  EXPECT_EQ(c.kind, PartyKind::Customer);
  EXPECT_EQ(c.code, "000012");
  EXPECT_EQ(c.name, "Rossi, l'oste");
  EXPECT_EQ(c.postcode, "20100");
  EXPECT_EQ(c.town, "Milano");
  EXPECT_EQ(c.fax, "fax1");
  EXPECT_EQ(c.phone, "tel1");
  EXPECT_EQ(c.vatNumber, "01234567890");
  EXPECT_EQ(c.fiscalCode, "RSSMRA80A01F205X");
  EXPECT_EQ(c.line, 1);
  const NaftaParty& f = dump.parties[1];
  EXPECT_EQ(f.kind, PartyKind::Supplier);
  EXPECT_EQ(f.town, "Torino");
  EXPECT_EQ(f.postcode, "10100");
  EXPECT_EQ(f.phone, "tel2");
  EXPECT_EQ(f.fax, "fax2");
  EXPECT_EQ(f.fiscalCode, "");
}

TEST(NaftaRecords, ReadsDocumentsOfAnExtendedInsert) {
  NaftaDump dump;
  dump.add(4, "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','FT-2026/0012',7,0,'100.05'),"
              "(2,'2026-03-06','9',7,0,'20.00');");
  dump.add(5, "INSERT INTO `fatture` VALUES (1,33,0,'2026-04-01 00:00:00',12,0,0,0,0,0,0,'10.05','2.21','12.26');");
  dump.add(6, "INSERT INTO `istanze` VALUES (1,5,'2026-05-02',7,0,'50.00');");
  ASSERT_TRUE(dump.problems.empty()) << dump.problems[0].reason;
  ASSERT_EQ(dump.purchases.size(), 2u);
  EXPECT_EQ(dump.purchases[0].number, "FT-202");
  EXPECT_EQ(dump.purchases[0].supplier, "000007");
  EXPECT_EQ(dump.purchases[0].total, Cents::whole(10005));
  EXPECT_EQ(dump.purchases[0].date, Date::fromYmd(2026, 3, 5));
  EXPECT_EQ(dump.purchases[1].line, 4);
  ASSERT_EQ(dump.sales.size(), 1u);
  EXPECT_EQ(dump.sales[0].number, "000033");
  EXPECT_EQ(dump.sales[0].date, Date::fromYmd(2026, 4, 1));
  EXPECT_EQ(dump.sales[0].taxable, Cents::whole(1005));
  EXPECT_EQ(dump.sales[0].vat, Cents::whole(221));
  EXPECT_EQ(dump.sales[0].total, Cents::whole(1226));
  ASSERT_EQ(dump.instances.size(), 1u);
  EXPECT_EQ(dump.instances[0].number, "000005");
  EXPECT_EQ(dump.instances[0].amount, Cents::whole(5000));
}

struct Bad {
  const char* name;
  const char* line;
  const char* why;
};

class NaftaRefused : public ::testing::TestWithParam<Bad> {};

TEST_P(NaftaRefused, NamesTheLineAndWhy) {
  NaftaDump dump;
  dump.add(9, GetParam().line);
  ASSERT_EQ(dump.problems.size(), 1u);
  EXPECT_EQ(dump.problems[0].line, 9);
  EXPECT_NE(dump.problems[0].reason.find(GetParam().why), std::string::npos) << dump.problems[0].reason;
  EXPECT_TRUE(dump.purchases.empty() && dump.sales.empty() && dump.parties.empty());
}

// TooManyDecimals refuses 1.005, while AmountsAndCodes accepts 100.0500, so zeros past the cents
// are allowed. BadDate uses 30 February, a day that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Lines, NaftaRefused,
    ::testing::Values(
        Bad{"BadDate", "INSERT INTO `fatture_fornitori` VALUES (1,'2026-02-30','1',7,0,'1.00');", "Data non valida"},
        Bad{"BadAmount", "INSERT INTO `fatture_fornitori` VALUES (1,'2026-02-03','1',7,0,'1,00');", "Totale non valido"},
        Bad{"TooManyDecimals", "INSERT INTO `fatture_fornitori` VALUES (1,'2026-02-03','1',7,0,'1.005');", "Totale"},
        Bad{"NullAmount", "INSERT INTO `istanze` VALUES (1,5,'2026-05-02',7,0,NULL);", "Importo non valido"},
        Bad{"BadCode", "INSERT INTO `clienti` VALUES ('A1','x','','','',0,0,'','',0,'1','');", "Codice anagrafica"},
        Bad{"TooFewValues", "INSERT INTO `fatture` VALUES (1,2,3);", "almeno 14 valori, trovati 3"},
        Bad{"BadStatement", "INSERT INTO `fatture` VALUES (1,'a);", "apici non chiuso"}),
    [](const auto& info) { return std::string(info.param.name); });

// A CREATE TABLE, even on a table the importer reads, is no INSERT and is skipped.
TEST(NaftaRecords, OtherTablesAndLinesAreSkipped) {
  NaftaDump dump;
  dump.add(1, "INSERT INTO `utenti` VALUES (1,'x');");
  dump.add(2, "CREATE TABLE `fatture` (id int);");
  EXPECT_TRUE(dump.problems.empty());
  EXPECT_TRUE(dump.parties.empty() && dump.sales.empty());
}

// The supplier's head row takes the whole 100.05 in credit; the cost row takes 83.37 and the VAT
// row 16.68 in debit, so debits minus credits sum to zero. The head row is dated ten days after
// the invoice, which keeps its date and number as reference date and reference number. The row's
// own number stays empty.
TEST(NaftaRows, PurchaseBooksTheSupplierInAvereAndVatAsASixth) {
  NaftaPurchase p;
  p.date = Date::fromYmd(2026, 3, 5);
  p.number = "12";
  p.total = Cents::whole(10005);
  const auto rows = purchaseRows(p, "000044", kAccounts);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].letter, RowLetter::Head);
  EXPECT_EQ(rows[0].kind, PartyKind::Supplier);
  EXPECT_EQ(rows[0].code, "000044");
  EXPECT_EQ(rows[0].credit, Cents::whole(10005));
  EXPECT_EQ(rows[0].debit, Cents());
  EXPECT_EQ(rows[0].date, Date::fromYmd(2026, 3, 15));
  EXPECT_EQ(rows[0].refDate, Date::fromYmd(2026, 3, 5));
  EXPECT_EQ(rows[0].refNumber, "12");
  EXPECT_EQ(rows[1].letter, RowLetter::PurchaseVat);
  EXPECT_EQ(rows[1].code, "600101");
  EXPECT_EQ(rows[1].debit, Cents::whole(8337));
  EXPECT_EQ(rows[1].vat, Cents::whole(1668));
  EXPECT_EQ(rows[1].vatCode, " 20");
  EXPECT_EQ(rows[1].descr, "F000044");
  EXPECT_EQ(rows[2].letter, RowLetter::Row);
  EXPECT_EQ(rows[2].code, "360101");
  EXPECT_EQ(rows[2].debit, Cents::whole(1668));
  Cents balance;
  for (const auto& r : rows) {
    balance += r.debit - r.credit;
    EXPECT_EQ(r.type, "A ");
  }
  EXPECT_EQ(balance, Cents());
  EXPECT_TRUE(rows[0].number.empty());
}

TEST(NaftaRows, PurchaseVatIsRoundedOnce) {
  EXPECT_EQ(purchaseVat(Cents::whole(10005)), Cents::whole(1668));
  EXPECT_EQ(purchaseVat(Cents::whole(10004)), Cents::whole(1667));
  EXPECT_EQ(purchaseVat(Cents::whole(12000)), Cents::whole(2000));
  EXPECT_EQ(purchaseVat(Cents::whole(-10005)), Cents::whole(-1668));
}

// The rate is VAT over taxable. 2.21 / 10.05 ≈ 22.0% picks 22, and 10% picks 10. 5% picks 4, at
// distance 1 against 5 from 10. With no codes the result is still " 22", and a zero taxable gives
// no code at all.
TEST(NaftaRows, VatCodeIsTheNearestExistingRate) {
  const std::vector<VatRateCode> codes{{" 4", 4}, {" 10", 10}, {" 22", 22}, {" 70", 0}};
  EXPECT_EQ(nearestVatCode(codes, Cents::whole(1005), Cents::whole(221)), " 22");
  EXPECT_EQ(nearestVatCode(codes, Cents::whole(10000), Cents::whole(1000)), " 10");
  EXPECT_EQ(nearestVatCode(codes, Cents::whole(10000), Cents::whole(500)), " 4");
  EXPECT_EQ(nearestVatCode({}, Cents::whole(1005), Cents::whole(221)), " 22");
  EXPECT_FALSE(nearestVatCode(codes, Cents(), Cents::whole(221)));
}

// A sale books the total in debit and the taxable and VAT in credit, each row carrying the sale's
// number. With zero VAT the VAT row is dropped, leaving two rows. An instance has no VAT row, uses
// code " 70" and names its customer as C plus the code.
TEST(NaftaRows, SaleAndInstanceRows) {
  NaftaSale s;
  s.number = "000033";
  s.date = Date::fromYmd(2026, 4, 1);
  s.taxable = Cents::whole(1005), s.vat = Cents::whole(221), s.total = Cents::whole(1226);
  const auto rows = saleRows(s, "000012", " 22", kAccounts);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].debit, Cents::whole(1226));
  EXPECT_EQ(rows[1].credit, Cents::whole(1005));
  EXPECT_EQ(rows[1].vatCode, " 22");
  EXPECT_EQ(rows[1].letter, RowLetter::SalesVat);
  EXPECT_EQ(rows[2].credit, Cents::whole(221));
  EXPECT_EQ(rows[2].code, "360102");
  for (const auto& r : rows) EXPECT_EQ(r.number, "000033");
  s.vat = Cents(), s.total = s.taxable;
  EXPECT_EQ(saleRows(s, "000012", " 22", kAccounts).size(), 2u);
  NaftaInstance i;
  i.number = "000005";
  i.date = s.date;
  i.amount = Cents::whole(5000);
  const auto inst = instanceRows(i, "000013", kAccounts);
  ASSERT_EQ(inst.size(), 2u);
  EXPECT_EQ(inst[1].vatCode, " 70");
  EXPECT_EQ(inst[1].credit, Cents::whole(5000));
  EXPECT_EQ(inst[1].descr, "C000013");
}

// The key is the code padded to six, then fourteen blanks, then the number padded or cut to six.
// It ends with the year's last two digits padded with a blank, so 2005 becomes " 5".
TEST(SupplierInvoiceKey, TheYearAsTheJournalsOrderWritesIt) {
  EXPECT_EQ(supplierInvoiceKey("000044", "FT12", Date::fromYmd(2026, 3, 5)), "000044" + std::string(14, ' ') + "FT12  26");
  EXPECT_EQ(supplierInvoiceKey("44", "1234567", Date::fromYmd(2005, 3, 5)), "44    " + std::string(14, ' ') + "123456 5");
}

// sqlAmount reads dot decimals into cents, 7 as 700 and -0.5 as -50, and refuses empty text and
// exponents. sixDigits drops leading zeros beyond six digits and refuses longer codes and signs.
TEST(NaftaRecords, AmountsAndCodes) {
  EXPECT_EQ(sqlAmount("100.0500"), Cents::whole(10005));
  EXPECT_EQ(sqlAmount("-0.5"), Cents::whole(-50));
  EXPECT_EQ(sqlAmount("7"), Cents::whole(700));
  EXPECT_FALSE(sqlAmount(""));
  EXPECT_FALSE(sqlAmount("1e3"));
  EXPECT_EQ(sixDigits("0000012"), "000012");
  EXPECT_FALSE(sixDigits("1234567"));
  EXPECT_FALSE(sixDigits("-1"));
}

}  // namespace
}  // namespace kob::importers::test
