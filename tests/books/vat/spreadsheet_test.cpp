// The VAT registers (accrual and cash basis) and the settlement as
// spreadsheets, read back by openpyxl: the column titles are cells of their
// own, dates are date cells, and every amount column is a number column
// whose sum over the lines above is the number on the report's total line.
#include <gtest/gtest.h>

#include "tests/books/vat/register_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/xlsx_sheet.h"

namespace kob::vat::test {
namespace {

using kob::testing::XlsxCell;
using kob::testing::XlsxRow;

std::string textAt(const XlsxRow& r, size_t i) { return i < r.size() ? r[i].text : std::string(); }
char typeAt(const XlsxRow& r, size_t i) { return i < r.size() ? r[i].type : '-'; }
long long centsAt(const XlsxRow& r, size_t i) { return i < r.size() ? kob::testing::xlsxCents(r[i]) : 0; }

// What a register's workbook adds up to: the totals of the head rows, the
// taxable and tax of the VAT rows, and the footer's three amounts.
struct RegisterSums {
  long long heads = 0, taxable = 0, tax = 0;
  std::vector<long long> footer;
  int dated = 0;  // head rows with their date as a date cell
  bool titled = false;
};

RegisterSums registerSums(const std::vector<XlsxRow>& rows) {
  RegisterSums s;
  for (const XlsxRow& r : rows) {
    if (textAt(r, 0) == "Data") {
      s.titled = textAt(r, 1) == "Documento" && textAt(r, 2) == "Conto" && textAt(r, 3) == "Ragione sociale" &&
                 textAt(r, 4) == "Totale";
    } else if (textAt(r, 0) == "Totali a riportare :") {
      for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(typeAt(r, i), 'n') << "footer column " << i;
        s.footer.push_back(centsAt(r, i));
      }
    } else if (typeAt(r, 0) == 'd' && r.size() == 5) {  // a head row: date, document, party, name, total
      ++s.dated;
      EXPECT_EQ(typeAt(r, 4), 'n') << textAt(r, 1);
      s.heads += centsAt(r, 4);
    } else if (r.size() >= 4 && typeAt(r, 1) == 's' && typeAt(r, 2) == 'n') {  // a VAT row
      EXPECT_EQ(typeAt(r, 3), 'n') << textAt(r, 1);
      s.taxable += centsAt(r, 2);
      s.tax += centsAt(r, 3);
    }
  }
  return s;
}

std::vector<XlsxRow> workbook(const std::string& python, const std::string& path) {
  std::string error;
  std::vector<XlsxRow> rows = kob::testing::readXlsx(python, path, error);
  EXPECT_FALSE(rows.empty()) << path << " " << error;
  return rows;
}

// The sales of March: 1,000.00 at 22% and 500.00 at 10% on one invoice,
// 200.00 at 22% on another; the purchases: 2,000.00 at 22% and 300.00 at
// 10%. Both registers and the settlement as spreadsheets; then, on the cash
// basis, the register of May with both sales collected in May.
TEST_F(MonthTest, RegistersAndSettlementAsSpreadsheetsHaveNumberColumns) {
  const std::string python = kob::testing::findPythonWith("openpyxl");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con openpyxl mancante");
  acceptMessages(8);
  party("C", invoices::test::kCustomer, "140101");
  party("F", invoices::test::kSupplier, "200101");
  using invoices::VatLine;
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 10)), {line("800101", 1000.00, " 22", 220.00), line("800101", 500.00, " 10", 50.00)}).ok());
  const std::string first = lastNumber;
  ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 12)), {line("800101", 200.00, " 22", 44.00)}).ok());
  const std::string second = lastNumber;
  invoices::InvoiceHeader purchase = header('A', "A", "", day(3, 5));
  purchase.supplierNumber = "F/101";
  ASSERT_TRUE(saveNew(purchase, {line("600101", 2000.00, " 22", 440.00)}).ok());
  ASSERT_TRUE(saveNew(header('A', "A", "", day(3, 6)), {line("600101", 300.00, " 10", 30.00)}).ok());
  device = "xlsx";
  registers();

  struct Case {
    const char* file;
    long long taxable, tax;
  };
  for (const Case& c : {Case{"registro_v.xlsx", 170000, 31400}, Case{"registro_a.xlsx", 230000, 47000}}) {
    SCOPED_TRACE(c.file);
    const std::vector<XlsxRow> rows = workbook(python, (fs::path(dir) / c.file).string());
    const RegisterSums s = registerSums(rows);
    EXPECT_TRUE(s.titled);
    EXPECT_EQ(s.dated, 2);
    EXPECT_EQ(s.taxable, c.taxable);
    EXPECT_EQ(s.tax, c.tax);
    EXPECT_EQ(s.heads, c.taxable + c.tax);
    EXPECT_EQ(s.footer, (std::vector<long long>{s.taxable, s.tax, s.heads}));
  }
  // The supplier's number and date on the purchase's second line.
  bool supplierDate = false;
  for (const XlsxRow& r : workbook(python, (fs::path(dir) / "registro_a.xlsx").string()))
    supplierDate |= textAt(r, 1) == "F/101" && typeAt(r, 2) == 'd' && textAt(r, 2) == "2026-03-05";
  EXPECT_TRUE(supplierDate);

  // The settlement: each code's line holds purchase taxable and tax, the
  // code, sales taxable and tax; the line after the rule their sums.
  std::vector<long long> sums(4, 0), totals;
  bool ruled = false, titled = false;
  long long salesTax = -1;
  for (const XlsxRow& r : workbook(python, (fs::path(dir) / "liquidazione.xlsx").string())) {
    if (textAt(r, 0) == "Imponibile")
      titled = textAt(r, 1) == "Imposta" && typeAt(r, 2) == '-' && textAt(r, 3) == "Imponibile" && textAt(r, 4) == "Imposta";
    if (textAt(r, 0) == "Totale IVA Vendite   :") {
      EXPECT_EQ(typeAt(r, 1), 'n');
      salesTax = centsAt(r, 1);
    }
    if (textAt(r, 0).rfind("---", 0) == 0) ruled = true;
    if (r.size() != 5 || typeAt(r, 0) != 'n' || !totals.empty()) continue;
    std::vector<long long> amounts;
    for (size_t i : {0, 1, 3, 4}) {
      EXPECT_EQ(typeAt(r, i), 'n') << textAt(r, 2) << " column " << i;
      amounts.push_back(centsAt(r, i));
    }
    if (ruled) {
      totals = amounts;
      continue;
    }
    EXPECT_EQ(typeAt(r, 2), 's');
    for (size_t i = 0; i < 4; ++i) sums[i] += amounts[i];
  }
  EXPECT_TRUE(titled);
  EXPECT_EQ(sums, (std::vector<long long>{230000, 47000, 170000, 31400}));
  EXPECT_EQ(totals, sums);
  EXPECT_EQ(salesTax, 31400);

  // The cash-basis register of May: both sales collected, each with its
  // date, its total and its VAT rows.
  open();
  payment(day(5, 6), "000077", first, day(3, 10), 1770.00);
  payment(day(5, 7), "000078", second, day(3, 12), 244.00);
  registers(day(5, 1), day(5, 31), 2, 1);  // no purchases; the page count
  const RegisterSums s = registerSums(workbook(python, (fs::path(dir) / "registro_v.xlsx").string()));
  EXPECT_TRUE(s.titled);
  EXPECT_EQ(s.dated, 2);
  EXPECT_EQ(s.taxable, 170000);
  EXPECT_EQ(s.tax, 31400);
  EXPECT_EQ(s.heads, 201400);
  EXPECT_EQ(s.footer, (std::vector<long long>{170000, 31400, 201400}));
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::vat::test
