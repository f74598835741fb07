// A month of invoices entered through the save routines of the invoices
// (sales at two rates, a split-payment sale, a credit note, an ordinary
// purchase with non-deductible VAT, a reverse-charge purchase), then the
// VAT registers, the settlement and the trial balance: their figures agree
// with the hand calculation beside the test, and the checker of the books
// finds nothing wrong.
#include <gtest/gtest.h>

#include "tests/books/vat/register_fixture.h"

namespace kob::vat::test {
namespace {

TEST_F(MonthTest, RegistersSettlementAndTrialBalanceAgree) {
  acceptMessages(8);
  for (const auto& [kind, code, control] : {std::tuple{"C", invoices::test::kCustomer, "140101"},
                                            std::tuple{"F", invoices::test::kSupplier, "200101"},
                                            std::tuple{"C", invoices::test::kSelf, "140101"}})
    party(kind, code, control);
  using invoices::VatLine;
  // Sales of March: 1,000.00 at 22% and 500.00 at 10%; a split payment of
  // 1,000.00 at 22%; a credit note of 100.00 at 22%.
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 10)), {line("800101", 1000.00, " 22", 220.00), line("800101", 500.00, " 10", 50.00)}).ok());
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 12)), {line("800101", 1000.00, "22Y", 220.00)}).ok());
  ASSERT_TRUE(saveNew(header('V', "NC", "", day(3, 20)), {line("800101", -100.00, " 22", -22.00)}).ok());
  // Purchases: 2,000.00 at 22% with 100.00 at 22% non-deductible; a
  // reverse-charge purchase of 1,000.00 (its sale "VR" is generated).
  invoices::InvoiceHeader p1 = header('A', "A", "", day(3, 5)), p2 = header('A', "A", "", day(3, 15));
  p1.supplierNumber = "F/101";
  p2.supplierNumber = "F/102";
  ASSERT_TRUE(saveNew(p1, {line("600101", 2000.00, " 22", 440.00), line("600101", 100.00, "22I", 22.00)}).ok());
  invoices::SaveResult rc = saveNew(p2, {line("600101", 1000.00, "22R", 220.00)});
  ASSERT_TRUE(rc.ok());
  ASSERT_FALSE(rc.vr.empty());
  // An April sale stays out of March.
  ASSERT_TRUE(saveNew(header('V', "V", "", day(4, 1)), {line("800101", 300.00, " 22", 66.00)}).ok());
  registers();

  // By hand: sales tax 220.00 + 50.00 - 22.00 (credit note) + 220.00 (the
  // reverse-charge sale) = 468.00; purchase tax 440.00 + 220.00 = 660.00;
  // non-deductible 22.00 and split payment 220.00 stay out; R = -192.00.
  const std::string settlement = file("liquidazione.txt");
  EXPECT_TRUE(has(settlement, "Totale IVA Vendite   :         468,00")) << settlement;
  EXPECT_TRUE(has(settlement, "Totale IVA Acquisti  :         660,00")) << settlement;
  EXPECT_TRUE(has(settlement, "IVA a credito        :        -192,00")) << settlement;
  EXPECT_TRUE(has(settlement, " 22:IVA 22%")) << settlement;
  const std::string purchases = file("registro_a.txt"), sales = file("registro_v.txt");
  if (getenv("KOB_SHOW")) std::cerr << purchases << sales << settlement;
  EXPECT_TRUE(has(purchases, "REGISTRO IVA Fornitori")) << purchases;
  EXPECT_TRUE(has(purchases, "22I")) << purchases;
  EXPECT_TRUE(has(sales, "REGISTRO IVA Clienti")) << sales;
  EXPECT_FALSE(has(sales, "01/04")) << sales;
  // The register rows keep the journal's amounts: 1,000.00 / 220.00.
  EXPECT_TRUE(has(sales, "1.000,00         220,00")) << sales;

  // The trial balance of March: balanced, and the VAT accounts hold the
  // same tax as the settlement (sales VAT 360101: 220 + 50 - 22 + 220 + the
  // split payment's 220 later closed by its own document).
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")}));
  select("prg");
  ASSERT_TRUE(ok("SITUAZIONECONTABILE", {Value::date(day(3, 1)), Value::date(day(3, 31)), txt("N")}));
  dbf::WorkArea& p = area("prs");
  int64_t edare = 0, eavere = 0;
  for (p.goTop(); !p.eof(); p.skip(1)) {
    if (p.text("CONTIP") != "G") continue;
    edare += p.cents("EDARE").count();
    eavere += p.cents("EAVERE").count();
  }
  EXPECT_EQ(edare, eavere);
  areas().closeAll();
  expectSoundBooks();
}

// A register chosen by number holds only the documents whose type belongs
// to it, and the settlement adds up only theirs: invoices "V" in register 1
// (1,000.00 at 22%), credit notes "NC" in register 2 (100.00 at 22%).
TEST_F(MonthTest, ChosenRegisterHoldsOnlyItsDocumentTypes) {
  acceptMessages(8);
  party("C", invoices::test::kCustomer, "140101");
  registerOfType("V ", '1');
  registerOfType("NC", '2');
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 10)), {line("800101", 1000.00, " 22", 220.00)}).ok());
  const std::string invoice = lastNumber;
  ASSERT_TRUE(saveNew(header('V', "NC", "", day(3, 20)), {line("800101", -100.00, " 22", -22.00)}).ok());
  const std::string credit = lastNumber;
  struct Case {
    const char* reg;
    bool invoice, credit;
    const char* salesTax;
  };
  const Case cases[] = {
      {"1", true, false, "Totale IVA Vendite   :         220,00"},
      {"2", false, true, "Totale IVA Vendite   :         -22,00"},
      {"", true, true, "Totale IVA Vendite   :         198,00"},
  };
  for (const Case& c : cases) {
    registers(day(3, 1), day(3, 31), 2, 0, c.reg);  // no purchases; the page count
    const std::string sales = file("registro_v.txt"), settlement = file("liquidazione.txt");
    EXPECT_EQ(has(sales, "10/03 V " + invoice), c.invoice) << c.reg << sales;
    EXPECT_EQ(has(sales, "20/03 NC" + credit), c.credit) << c.reg << sales;
    EXPECT_TRUE(has(settlement, c.salesTax)) << c.reg << settlement;
  }
}

// The registers print in the journal's order whatever the order its rows
// were written in: a sale of the 5th written after one of the 20th comes
// first; the rows of a sale deleted (SET DELETED on) are left out, and so
// is its tax.
TEST_F(MonthTest, RegistersFollowTheJournalOrderAndLeaveOutDeletedRows) {
  acceptMessages(2);
  party("C", invoices::test::kCustomer, "140101");
  rt.settings().deleted = true;
  struct Sale {
    Date date;
    const char* number;
    double taxable, tax;
  };
  std::vector<uint32_t> deleted;
  for (const Sale& s : {Sale{day(3, 20), "000020", 1000.00, 220.00}, Sale{day(3, 5), "000005", 500.00, 110.00},
                        Sale{day(3, 12), "000012", 300.00, 66.00}}) {
    auto row = [&](const char* letter, const char* kind, const char* code, double debit, double credit,
                   const char* vatCode, double vat) {
      const uint32_t r = appendAsIs("mov", {{"DATA", Value::date(s.date)},
                                            {"CAUS", txt("V ")},
                                            {"CDOC", txt("V")},
                                            {"NDOC", txt(s.number)},
                                            {"RIGA", txt(letter)},
                                            {"CONTIP", txt(kind)},
                                            {"CODICE", txt(code)},
                                            {"DARE", num(debit)},
                                            {"AVERE", num(credit)},
                                            {"ALIQUO", txt(vatCode)},
                                            {"IVA", num(vat)}});
      ASSERT_NE(r, 0u);
      if (std::string(s.number) == "000012") deleted.push_back(r);
    };
    row("A", "C", invoices::test::kCustomer, s.taxable + s.tax, 0, "", 0);
    row("J", "G", "800101", 0, s.taxable, " 22", s.tax);
    row("R", "G", "360101", 0, s.tax, "", 0);
  }
  dbf::WorkArea& mov = area("mov");
  for (uint32_t r : deleted) {
    ASSERT_TRUE(mov.goTo(r) && mov.lockRecord(r, false));
    mov.setDeleted(true);
    ASSERT_TRUE(mov.commit());
  }
  ASSERT_TRUE(mov.unlock(0));
  registers(day(3, 1), day(3, 31), 2);  // no purchases; the page count
  const std::string sales = file("registro_v.txt"), settlement = file("liquidazione.txt");
  const size_t early = sales.find("05/03 V 000005"), late = sales.find("20/03 V 000020");
  ASSERT_NE(early, std::string::npos) << sales;
  ASSERT_NE(late, std::string::npos) << sales;
  EXPECT_LT(early, late) << sales;
  EXPECT_FALSE(has(sales, "000012")) << sales;
  EXPECT_TRUE(has(settlement, "Totale IVA Vendite   :         330,00")) << settlement;
  expectSoundBooks();
}

// Rows of one day come in the journal's first order whatever order they
// were written in: by type, number and row letter, those of one key by
// record number; a later day's rows written first follow them.
TEST_F(MonthTest, RegistersOrderTheRowsOfOneDay) {
  acceptMessages(2);
  party("C", invoices::test::kCustomer, "140101");
  // A row of sale `number`: the head (A), a VAT row (J) or the VAT account's (R).
  auto row = [&](Date d, const char* number, const char* letter, double amount, double vat) {
    const char kind = letter[0];
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(d)},
                                 {"CAUS", txt("V ")},
                                 {"CDOC", txt("V")},
                                 {"NDOC", txt(number)},
                                 {"RIGA", txt(letter)},
                                 {"CONTIP", txt(kind == 'A' ? "C" : "G")},
                                 {"CODICE", txt(kind == 'A' ? invoices::test::kCustomer : kind == 'J' ? "800101" : "360101")},
                                 {"DARE", num(kind == 'A' ? amount : 0)},
                                 {"AVERE", num(kind == 'A' ? 0 : amount)},
                                 {"ALIQUO", txt(kind == 'J' ? " 22" : "")},
                                 {"IVA", num(vat)}}),
              0u);
  };
  row(day(3, 9), "000003", "A", 854.00, 0);
  row(day(3, 9), "000003", "J", 700.00, 154.00);
  row(day(3, 9), "000003", "R", 154.00, 0);
  row(day(3, 5), "000002", "J", 500.00, 110.00);
  row(day(3, 5), "000002", "R", 110.00, 0);
  row(day(3, 5), "000002", "A", 610.00, 0);
  row(day(3, 5), "000001", "J", 200.00, 44.00);
  row(day(3, 5), "000001", "R", 66.00, 0);
  row(day(3, 5), "000001", "J", 100.00, 22.00);
  row(day(3, 5), "000001", "A", 366.00, 0);
  registers(day(3, 1), day(3, 31), 2);
  const std::string sales = file("registro_v.txt");
  // Each part found after the one before.
  size_t at = 0;
  for (const char* part : {"05/03 V 000001", "200,00", "100,00", "05/03 V 000002", "500,00", "09/03 V 000003", "700,00"}) {
    at = sales.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << "\n" << sales;
  }
  expectSoundBooks();
}

// The sales register shows the invoice's description in the first column
// of its first VAT row, once; a purchase's description is not printed.
TEST_F(MonthTest, SalesRegisterShowsTheDescriptionOnTheFirstVatRow) {
  acceptMessages(4);
  party("C", invoices::test::kCustomer, "140101");
  party("F", invoices::test::kSupplier, "200101");
  invoices::InvoiceHeader sale = header('V', "V", "", day(3, 10));
  sale.descr = "VENDITA MERCI";
  ASSERT_TRUE(saveNew(sale, {line("800101", 1000.00, " 22", 220.00), line("800101", 500.00, " 10", 50.00)}).ok());
  invoices::InvoiceHeader purchase = header('A', "A", "", day(3, 11));
  purchase.descr = "ACQUISTO MERCI";
  ASSERT_TRUE(saveNew(purchase, {line("600101", 100.00, " 22", 22.00)}).ok());
  registers();
  const std::string sales = file("registro_v.txt"), purchases = file("registro_a.txt");
  EXPECT_TRUE(has(sales, "VENDITA MERCI            22         1.000,00         220,00")) << sales;
  EXPECT_EQ(sales.find("VENDITA MERCI"), sales.rfind("VENDITA MERCI")) << sales;
  EXPECT_TRUE(has(sales, std::string(24, ' ') + " 10           500,00          50,00")) << sales;
  EXPECT_FALSE(has(purchases, "ACQUISTO MERCI")) << purchases;
}

// A sale with suspended VAT registered in March and collected in May: in
// March's register as "SOSPESA" with its tax in the suspended column and
// out of the result; in May's as an "RV" document of the collection.
TEST_F(MonthTest, SuspendedSaleRegisteredInMarchCollectedInMay) {
  acceptMessages(4);
  party("C", invoices::test::kCustomer, "140101");
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 10)), {line("800101", 1000.00, "22S", 220.00)}).ok());
  const std::string sale = lastNumber;
  payment(day(5, 6), "000077", sale, day(3, 10), 1220.00);
  registers(day(3, 1), day(3, 31));
  std::string sales = file("registro_v.txt"), settlement = file("liquidazione.txt");
  EXPECT_TRUE(has(sales, "       SOSPESA")) << sales;
  EXPECT_TRUE(has(settlement, "IVA da versare       :           0,00")) << settlement;
  EXPECT_TRUE(has(settlement, "22S:IVA 22% ESIGIBIL       1.000,00         220,00")) << settlement;
  registers(day(5, 1), day(5, 31), 2);
  sales = file("registro_v.txt");
  settlement = file("liquidazione.txt");
  EXPECT_TRUE(has(sales, "06/05 RV000077 C000001")) << sales;
  EXPECT_TRUE(has(sales, "Riscossa fattura in regime di sospensione V " + sale + " del 10/03/2026")) << sales;
  EXPECT_TRUE(has(settlement, "IVA da versare       :         220,00")) << settlement;
  registers(day(4, 1), day(4, 30), 3);
  EXPECT_TRUE(has(file("liquidazione.txt"), "IVA da versare       :           0,00"));
}

// The cash-basis register of May lists the March sale collected in May and
// settles its tax; the list of suspended invoices holds the one not yet
// collected.
TEST_F(MonthTest, CashBasisRegisterAndSuspendedList) {
  acceptMessages(4);
  party("C", invoices::test::kCustomer, "140101");
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 10)), {line("800101", 1000.00, " 22", 220.00)}).ok());
  const std::string collected = lastNumber;
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 11)), {line("800101", 500.00, " 10", 50.00)}).ok());
  const std::string open = lastNumber;
  payment(day(5, 6), "000077", collected, day(3, 10), 1220.00);
  registers(day(5, 1), day(5, 31), 2, 1);  // no purchases; the page count
  std::string sales = file("registro_v.txt");
  EXPECT_TRUE(has(sales, "REGISTRO IVA Clienti   REGIME IVA PER CASSA")) << sales;
  EXPECT_TRUE(has(sales, "10/03 V " + collected)) << sales;
  EXPECT_FALSE(has(sales, "11/03 V " + open)) << sales;
  EXPECT_TRUE(has(file("liquidazione.txt"), "IVA da versare       :         220,00"));
  registers(day(5, 1), day(5, 31), 1, -1);  // no purchases
  sales = file("registro_v.txt");
  EXPECT_TRUE(has(sales, "LISTA FATTURE SOSPESE Clienti")) << sales;
  EXPECT_TRUE(has(sales, "11/03 V " + open)) << sales;
  EXPECT_FALSE(has(sales, "10/03 V " + collected)) << sales;
}

// Payments entered out of date order: the earliest payment decides.
TEST_F(MonthTest, PaymentsAreReadInDateOrder) {
  acceptMessages(4);
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 10)), {line("800101", 100.00, "22S", 22.00)}).ok());
  const std::string sale = lastNumber;
  payment(day(5, 20), "000031", sale, day(3, 10), 50.00);  // entered first, dated later
  payment(day(4, 15), "000032", sale, day(3, 10), 72.00);
  struct Case {
    Date first, last;
    bool paid;
    std::string descriptor;
  };
  const Case cases[] = {
      {day(4, 1), day(4, 30), true, "20260310V " + sale + "20260415P 000032"},
      {day(5, 1), day(5, 31), false, ""},
      {day(3, 1), day(3, 31), false, ""},
      {day(4, 15), day(4, 15), true, "20260310V " + sale + "20260415P 000032"},
      {day(4, 16), day(12, 31), false, ""},
  };
  for (const Case& c : cases) {
    const auto [paid, descriptor] = paidIn(sale, day(3, 10), c.first, c.last);
    EXPECT_EQ(paid, c.paid) << c.first.dtos() << "-" << c.last.dtos();
    EXPECT_EQ(descriptor, c.descriptor) << c.first.dtos() << "-" << c.last.dtos();
  }
}

// The opening memo row of an invoice of an earlier year under the cash
// basis: collected when paid in the period, and due in any case 365 days
// after the invoice date. Invoice V 000123 of 1 March 2023: day 365 is
// 29 February 2024 (a leap year), day 366 is 1 March 2024; invoice V 000124
// of 1 March 2024: day 365 is 1 March 2025.
TEST_F(MonthTest, EarlierYearInvoiceOnTheCashBasis) {
  acceptMessages(2);
  dbf::WorkArea& m = area("mov");
  auto memo = [&](Date d, const char* number, const char* type, const char* invoiceDate) -> uint32_t {
    // Type and number at 6-13, the date dd/mm/yyyy at 19-28.
    return appendAsIs("mov", {{"DATA", Value::date(d)},
                              {"CAUS", txt("AP")},
                              {"CDOC", txt("S")},
                              {"NDOC", txt(number)},
                              {"RIGA", txt("L")},
                              {"CONTIP", txt("C")},
                              {"CODICE", txt(invoices::test::kCustomer)},
                              {"DARE", num(1220.00)},
                              {"DESCR", txt(std::string("Fatt.") + type + number + " del " + invoiceDate)}});
  };
  const Date jan1 = Date::fromYmd(2024, 1, 1);
  uint32_t unpaid = 0, paidJan = 0, paidMar = 0, older = 0, bank = 0, later = 0;
  unpaid = memo(jan1, "000123", "V ", "01/03/2023");
  paidJan = memo(jan1, "000125", "V ", "01/03/2023");
  paidMar = memo(jan1, "000126", "V ", "01/03/2023");
  bank = memo(jan1, "000127", "BA", "01/03/2023");
  later = memo(Date::fromYmd(2025, 1, 1), "000124", "V ", "01/03/2024");
  older = memo(jan1, "000128", "V ", "01/03/2023");
  for (uint32_t r : {unpaid, paidJan, paidMar, bank, later, older}) ASSERT_NE(r, 0u);
  payment(Date::fromYmd(2024, 1, 15), "000041", "000125", Date::fromYmd(2023, 3, 1), 1220.00);
  payment(Date::fromYmd(2024, 3, 10), "000042", "000126", Date::fromYmd(2023, 3, 1), 1220.00);
  auto ymd = [](int y, int mo, int d) { return Date::fromYmd(y, mo, d); };
  struct Case {
    uint32_t* row;
    Date first, last;
    bool previousCash, previousPaid, in;
  };
  const Case cases[] = {
      // Not paid: due on day 365 (29/02/2024), in the period that holds it.
      {&unpaid, ymd(2024, 2, 1), ymd(2024, 2, 29), true, false, true},
      {&unpaid, ymd(2024, 2, 1), ymd(2024, 2, 28), true, false, false},
      {&unpaid, ymd(2024, 1, 1), ymd(2024, 1, 31), true, false, false},
      {&unpaid, ymd(2024, 3, 1), ymd(2024, 3, 31), true, false, false},  // day 366: already due
      {&unpaid, ymd(2024, 2, 29), ymd(2024, 2, 29), true, false, true},
      // Paid in January 2024: January only.
      {&paidJan, ymd(2024, 1, 1), ymd(2024, 1, 31), true, false, true},
      {&paidJan, ymd(2024, 2, 1), ymd(2024, 2, 29), true, false, false},
      // Paid on 10/03/2024, after day 365: due in February, not again in March.
      {&paidMar, ymd(2024, 2, 1), ymd(2024, 2, 29), true, false, true},
      {&paidMar, ymd(2024, 3, 1), ymd(2024, 3, 31), true, false, false},
      // A document of causal "BA", or paid in the previous year: never.
      {&bank, ymd(2024, 2, 1), ymd(2024, 2, 29), true, false, false},
      {&older, ymd(2024, 2, 1), ymd(2024, 2, 29), true, true, false},
      // 1 March 2024 + 365 days is 1 March 2025.
      {&later, ymd(2025, 2, 1), ymd(2025, 2, 28), true, false, false},
      {&later, ymd(2025, 3, 1), ymd(2025, 3, 31), true, false, true},
      // The previous year not on the cash basis: only a payment in the period.
      {&paidMar, ymd(2024, 3, 1), ymd(2024, 3, 31), false, false, true},
      {&paidMar, ymd(2024, 2, 1), ymd(2024, 2, 29), false, false, false},
      {&unpaid, ymd(2024, 2, 1), ymd(2024, 2, 29), false, false, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(m.goTo(*c.row));
    const PaymentAnswer a = PaymentCheck::check(m, c.first, c.last, c.previousCash, c.previousPaid);
    EXPECT_EQ(a.inPeriod, c.in) << *c.row << " " << c.first.dtos() << "-" << c.last.dtos() << " " << c.previousCash;
    EXPECT_EQ(m.recno(), *c.row);
  }
}

}  // namespace
}  // namespace kob::vat::test
