// Invoices of earlier years in this year's VAT registers, over a company
// laid out in year folders ("dati/2025/az.001", "dati/2026/az.001"): the
// invoices of 2025 are saved in 2025's journal through the save routines,
// and stand in 2026's as opening memo rows of the "BA" document.
// - accrual: a suspended sale of November 2025 collected in May 2026 is in
//   May's register as the collection's "RV" document, with its VAT rows
//   from 2025's journal, and in May's settlement; the missing archives and
//   the missing invoice are reported;
// - cash basis: invoices of February 2025 paid within 365 days are in the
//   period of the payment, paid later in the period of day 365; one paid
//   in 2025 never; with 2025 not on the cash basis, only the payment
//   counts; a memo row whose invoice is missing is reported and printed as
//   it stands; the register cannot start without 2025's archives.
// Figures by hand beside each case; the checker of the books passes on
// both years.
#include <gtest/gtest.h>

#include "books/common/year_folder.h"
#include "books/vat/earlier_journal.h"
#include "tests/books/vat/register_fixture.h"

namespace kob::vat::test {
namespace {

using invoices::test::kCustomer;

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d); }

class EarlierYearsTest : public MonthTest {
 protected:
  // The company folder of `year` made the current one: the pilot codes
  // (company setting "A102" on the cash basis when asked) and the customer.
  std::string useYear(int year, bool cashBasis = false) {
    areas().closeAll();
    const fs::path folder = fs::path(dir) / "dati" / std::to_string(year) / "az.001";
    fs::create_directories(folder);
    rt.settings().defaultPath = folder.string();
    rt.service<Variables>().setPublic("CODAN", txt(std::to_string(year)));
    writeCodes();
    setAutoAccount("034", invoices::test::kSelf);
    if (cashBasis) setCashBasis();
    open();
    party("C", kCustomer, "140101");
    return folder.string();
  }
  void setCashBasis() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    ASSERT_TRUE(t.seek(txt("A102"), false, false) && t.found());
    ASSERT_TRUE(t.lockRecord(t.recno(), true));
    std::string filler = t.text("FILLER");
    filler.resize(std::max<size_t>(filler.size(), 4), ' ');
    filler[3] = 'S';
    t.put(t.fieldPos("FILLER") - 1, txt(filler));
    ASSERT_TRUE(t.commit());
    areas().closeAll();
  }
  // A sale of 2025 saved in the current (2025) folder; its number.
  std::string sale2025(Date d, double taxable, const char* code, double vat) {
    EXPECT_TRUE(saveNew(header('V', "V", "", d), {line("800101", taxable, code, vat)}).ok());
    return lastNumber;
  }
  // The opening document "BA" of 1 January 2026: for each open item the
  // customer's balance against the opening account and the memo row of the
  // invoice (type and number at DESCR 6-13, date at 19-28).
  struct Item {
    std::string number;
    Date date;
    double amount;
    bool suspended;
  };
  void opening(const std::vector<Item>& items) {
    auto row = [&](const char* letter, const char* kind, const char* code, double debit, double credit,
                   const std::string& descr, const char* marker, Date docDate) {
      ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(ymd(2026, 1, 1))},
                                   {"CAUS", txt("BA")},
                                   {"CDOC", txt("P")},
                                   {"NDOC", txt("000001")},
                                   {"RIGA", txt(letter)},
                                   {"CONTIP", txt(kind)},
                                   {"CODICE", txt(code)},
                                   {"DARE", num(debit)},
                                   {"AVERE", num(credit)},
                                   {"DESCR", txt(descr)},
                                   {"CODCDR", txt(marker)},
                                   {"DDOCUM", Value::date(docDate)}}),
                0u);
    };
    double total = 0;
    for (const Item& i : items) total += i.amount;
    row("A", "C", kCustomer, total, 0, "APERTURA", "", Date());
    row("R", "G", "910101", 0, total, "APERTURA", "", Date());
    for (const Item& i : items) {
      const std::string d = i.date.format("dd/mm/yyyy");
      row("L", "C", kCustomer, i.amount, 0, "Fatt.V " + i.number + " del " + d, i.suspended ? "VSOSP " : "", i.date);
    }
  }
  void expectSound(const std::string& folder, int year) {
    files::FileSystem fs;
    const books::BookReport r = books::BookCheck::run(fs, folder, "001", year);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    for (const std::string& v : r.violations) ADD_FAILURE() << year << " checker: " << v;
  }
  // One register pass of the current year with OLDCODANIVACASSA as given.
  void cashRegisters(Date first, Date last, int boxes, bool cashBefore) {
    previousCash = cashBefore;
    registers(first, last, boxes, 1);
  }
};

// A suspended sale of 10/11/2025, 1,000.00 at 22% (tax 220.00), collected
// on 06/05/2026 with payment P 000077: in May 2026 the register holds
// "RV000077" with the line of the collection and 1,000.00 / 220.00, and
// the settlement has 220.00 to pay; April has nothing.
TEST_F(EarlierYearsTest, SuspendedSaleOfLastYearCollectedThisYear) {
  acceptMessages(2);
  const std::string folder2025 = useYear(2025);
  const std::string sale = sale2025(ymd(2025, 11, 10), 1000.00, "22S", 220.00);
  const std::string folder2026 = useYear(2026);
  opening({{sale, ymd(2025, 11, 10), 1220.00, true}});
  payment(day(5, 6), "000077", sale, ymd(2025, 11, 10), 1220.00);
  registers(day(5, 1), day(5, 31), 2);  // no purchases; the page count
  const std::string sales = file("registro_v.txt"), settlement = file("liquidazione.txt");
  EXPECT_TRUE(has(sales, "06/05 RV000077 C000001")) << sales;
  EXPECT_TRUE(has(sales, "Riscossa fattura in regime di sospensione V " + sale + " del 10/11/2025")) << sales;
  EXPECT_TRUE(has(sales, "1.000,00         220,00")) << sales;
  EXPECT_TRUE(has(settlement, "IVA da versare       :         220,00")) << settlement;
  registers(day(4, 1), day(4, 30), 3);  // no purchases, no sales; the page count
  EXPECT_TRUE(has(file("liquidazione.txt"), "IVA da versare       :           0,00"));
  expectSound(folder2025, 2025);
  expectSound(folder2026, 2026);
}

// The collected suspended sale whose year cannot be read: reported, and
// the register goes on without it (its memo row left as copied).
TEST_F(EarlierYearsTest, CollectedSaleOfAYearWithoutArchives) {
  struct Case {
    bool journal2025;  // 2025's folder holds a journal (without the invoice)
    const char* message;
  };
  const Case cases[] = {
      {false, "Riscossa fattura sospesa relativa"},
      {true, "Non trovato documento V 000050"},
  };
  const std::string folder2026 = useYear(2026);
  opening({{"000050", ymd(2025, 11, 10), 1220.00, true}});
  payment(day(5, 6), "000077", "000050", ymd(2025, 11, 10), 1220.00);
  for (const Case& c : cases) {
    if (c.journal2025) {
      areas().closeAll();
      const fs::path folder2025 = fs::path(dir) / "dati" / "2025" / "az.001";
      fs::create_directories(folder2025);
      rt.settings().defaultPath = folder2025.string();
      ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
      areas().closeAll();
      rt.settings().defaultPath = folder2026;
    }
    EXPECT_EQ(common::yearFolder(rt, 2025).empty(), !c.journal2025);
    backend->snapshots.clear();
    registers(day(5, 1), day(5, 31), 3);  // no purchases; the message; the page count
    EXPECT_TRUE(sawText(c.message)) << c.message;
    EXPECT_FALSE(has(file("registro_v.txt"), "RV000077")) << c.message;
    EXPECT_TRUE(has(file("liquidazione.txt"), "IVA da versare       :           0,00")) << c.message;
  }
}

// Cash basis, invoices of 15/02/2025 (day 365: 15/02/2026): V-a 500.00 at
// 10% (tax 50.00) paid 10/02/2026, within the 365 days; V-b 200.00 at 22%
// (tax 44.00) paid 10/03/2026, after them; V-c 100.00 at 22% (tax 22.00)
// paid in part in 2025, its rest open.
TEST_F(EarlierYearsTest, CashBasisInvoicesOfLastYear) {
  const std::string folder2025 = useYear(2025, true);
  const std::string a = sale2025(ymd(2025, 2, 15), 500.00, " 10", 50.00);
  const std::string b = sale2025(ymd(2025, 2, 15), 200.00, " 22", 44.00);
  const std::string c = sale2025(ymd(2025, 2, 15), 100.00, " 22", 22.00);
  payment(ymd(2025, 6, 1), "000011", c, ymd(2025, 2, 15), 100.00);
  const std::string folder2026 = useYear(2026, true);
  opening({{a, ymd(2025, 2, 15), 550.00, false}, {b, ymd(2025, 2, 15), 244.00, false}, {c, ymd(2025, 2, 15), 22.00, false}});
  payment(day(2, 10), "000021", a, ymd(2025, 2, 15), 550.00);
  payment(day(3, 10), "000022", b, ymd(2025, 2, 15), 244.00);
  struct Case {
    bool previousCash;
    int month;
    bool a, b;
    const char* due;
  };
  const Case cases[] = {
      // Both years on the cash basis: a paid in February; b due on day 365.
      {true, 2, true, true, "IVA da versare       :          94,00"},
      {true, 3, false, false, "IVA da versare       :           0,00"},
      // 2025 on accrual: only the payments count.
      {false, 2, true, false, "IVA da versare       :          50,00"},
      {false, 3, false, true, "IVA da versare       :          44,00"},
  };
  for (const Case& k : cases) {
    const Date first = day(k.month, 1), last = k.month == 2 ? day(2, 28) : day(3, 31);
    // no purchases, no sales when none is in; the page count
    cashRegisters(first, last, k.a || k.b ? 2 : 3, k.previousCash);
    const std::string sales = file("registro_v.txt"), settlement = file("liquidazione.txt");
    const std::string what = std::to_string(k.month) + (k.previousCash ? " cassa" : " competenza");
    EXPECT_EQ(has(sales, "15/02 V " + a), k.a) << what << sales;
    EXPECT_EQ(has(sales, "15/02/2025"), k.a || k.b) << what << sales;  // the invoice's date beside the name
    EXPECT_EQ(has(sales, "15/02 V " + b), k.b) << what << sales;
    EXPECT_FALSE(has(sales, "15/02 V " + c)) << what << sales;
    EXPECT_TRUE(has(settlement, k.due)) << what << settlement;
    fs::remove(fs::path(dir) / "registro_v.txt");
  }
  EXPECT_TRUE(EarlierJournal::previousYearOnCashBasis(rt, 2026));
  EXPECT_FALSE(EarlierJournal::previousYearOnCashBasis(rt, 2025));  // no 2024
  areas().closeAll();
  expectSound(folder2025, 2025);
  expectSound(folder2026, 2026);
}

// A memo row whose invoice 2025's journal does not hold: reported, and
// printed as the memo row (date, type and number of the invoice, amount)
// with no tax.
TEST_F(EarlierYearsTest, CashBasisMemoOfAMissingInvoice) {
  useYear(2025, true);
  useYear(2026, true);
  opening({{"000099", ymd(2025, 2, 15), 610.00, false}});
  payment(day(2, 10), "000031", "000099", ymd(2025, 2, 15), 610.00);
  cashRegisters(day(2, 1), day(2, 28), 3, true);  // no purchases; the message; the page count
  EXPECT_TRUE(sawText("Non trovato documento V 000099"));
  const std::string sales = file("registro_v.txt");
  EXPECT_TRUE(has(sales, "15/02/2025 V 000099 C000001")) << sales;
  EXPECT_TRUE(has(sales, "610,00")) << sales;
  EXPECT_TRUE(has(file("liquidazione.txt"), "IVA da versare       :           0,00"));
}

// The cash-basis register needs the previous year's archives.
TEST_F(EarlierYearsTest, CashBasisWithoutLastYearsArchives) {
  useYear(2026, true);
  areas().closeAll();
  acceptMessages(1);
  call("PRG32_SOSP", {yes(true)});
  EXPECT_TRUE(sawText("Non trovati archivi esercizio precedente"));
  EXPECT_TRUE(sawText("STAMPA IMPOSSIBILE"));
  EXPECT_EQ(areas().find("mov"), nullptr);  // everything closed again
}

}  // namespace
}  // namespace kob::vat::test
