// The ledgers, checked by hand on printed text files: the carry forward
// from a mid-year date, the columns lined up under their headings, the rows
// left out by letter and class and by the class filter, the messages of
// accounts without rows, the compensated ledger of a customer and its
// supplier twin, and the multiple ledger that prints only the accounts with
// rows into one file; and the ledger as a spreadsheet read back by openpyxl.
#include <gtest/gtest.h>

#include "books/common/year_folder.h"
#include "books/ledgers/account_names.h"
#include "books/ledgers/ledger.h"
#include "books/ledgers/ledger_history.h"
#include "books/ledgers/ledger_prints.h"
#include "books/stock/stock_module.h"
#include "tests/books/ledgers/ledger_fixture.h"
#include "tests/support/figure_columns.h"
#include "tests/support/outside_tools.h"
#include "tests/support/xlsx_sheet.h"

namespace kob::ledgers::test {
namespace {

using kob::testing::figureEnds;

TEST_F(LedgerTest, CarryForwardFromMidYear) {
  row(day(1, 10), "P ", "P", "A", "G", "100104", 100.00, 0, "PRIMA");
  row(day(2, 5), "P ", "P", "A", "G", "100104", 0, 30.00, "SECONDA");
  row(day(3, 1), "P ", "P", "A", "G", "100104", 50.00, 0, "TERZA");
  row(day(4, 20), "P ", "P", "A", "G", "100104", 0, 20.25, "QUARTA");
  // carry 100.00 / 30.00; period 50.00 / 20.25; final 70.00 + 50.00 - 20.25 = 99.75
  const std::string text = printed("G100104", day(3, 1), true);
  EXPECT_EQ(squeeze(lineWith(text, "Riporto :")), "Riporto : 100,00 30,00 70,00") << text;
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 150,00 50,25 99,75") << text;
  EXPECT_EQ(squeeze(lineWith(text, "TERZA")), "01/03/2026 P 000001 50,00 120,00 TERZA") << text;
  EXPECT_EQ(squeeze(lineWith(text, "QUARTA")), "20/04/2026 P 000001 20,25 99,75 QUARTA") << text;
  EXPECT_EQ(lineWith(text, "PRIMA"), "");
  // From 1 January the carried figures are 0.
  const std::string all = printed("G100104", day(1, 1), true);
  EXPECT_EQ(squeeze(lineWith(all, "Totali :")), "Totali : 150,00 50,25 99,75") << all;
  EXPECT_EQ(squeeze(lineWith(all, "PRIMA")), "10/01/2026 P 000001 100,00 100,00 PRIMA") << all;
}

// The text print's figures stand under their headings: each amount ends
// where its heading ends, on the rows, the carried line and the totals; the
// footer names the data folder.
TEST_F(LedgerTest, TextColumnsLineUpUnderTheirHeadings) {
  row(day(1, 10), "P ", "P", "A", "G", "100104", 100.00, 0, "PRIMA");
  row(day(1, 20), "P ", "P", "A", "G", "100104", 0, 30.00, "SECONDA");
  row(day(3, 1), "P ", "P", "A", "G", "100104", 0, 1234.50, "TERZA");
  const std::string text = printed("G100104", day(2, 1), true);
  const std::string head = lineWith(text, "Documento");
  ASSERT_NE(head, "") << text;
  auto end = [](const std::string& line, const std::string& word, size_t from = 0) {
    const size_t at = line.find(word, from);
    return at == std::string::npos ? std::string::npos : at + word.size();
  };
  const std::vector<size_t> columns = {end(head, "Dare"), end(head, "Avere"), end(head, "Saldo")};
  EXPECT_EQ(figureEnds(lineWith(text, "Riporto :")), columns) << text;
  EXPECT_EQ(figureEnds(lineWith(text, "Totali :")), columns) << text;
  const std::vector<size_t> credit = {columns[1], columns[2]};
  EXPECT_EQ(figureEnds(lineWith(text, "TERZA")), credit) << text;
  EXPECT_EQ(lineWith(text, "Riporto :").find("Riporto :"), head.find("Documento")) << text;
  EXPECT_NE(lineWith(text, "Data : ").find(rt.settings().defaultPath), std::string::npos) << text;
}

// The ledger as a spreadsheet: dates are date cells, the debit, credit and
// balance columns number cells; the debit and credit columns add up to the
// totals' line.
TEST_F(LedgerTest, SpreadsheetHasDatesAndNumbers) {
  const std::string python = kob::testing::findPythonWith("openpyxl");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con openpyxl mancante");
  row(day(1, 10), "P ", "P", "A", "G", "100104", 100.00, 0, "PRIMA");
  row(day(2, 5), "P ", "P", "A", "G", "100104", 0, 30.00, "SECONDA");
  row(day(3, 1), "P ", "P", "A", "G", "100104", 1234.56, 0, "TERZA");
  const std::string file = printedFile("G100104", day(1, 1), true, "N", "xlsx");
  ASSERT_NE(file, "");
  std::string error;
  const std::vector<kob::testing::XlsxRow> rows = kob::testing::readXlsx(python, file, error);
  ASSERT_FALSE(rows.empty()) << error;
  long long debit = 0, credit = 0;
  int dated = 0;
  std::vector<long long> totals;
  for (const kob::testing::XlsxRow& r : rows) {
    if (r.size() < 5) continue;
    if (r[0].type == 'd') {
      ++dated;
      EXPECT_EQ(r[2].type, 'n');
      EXPECT_EQ(r[3].type, 'n');
      EXPECT_EQ(r[4].type, 'n');
      debit += kob::testing::xlsxCents(r[2]);
      credit += kob::testing::xlsxCents(r[3]);
    }
    if (r[1].text == "Totali :")
      totals = {kob::testing::xlsxCents(r[2]), kob::testing::xlsxCents(r[3]), kob::testing::xlsxCents(r[4])};
  }
  EXPECT_EQ(dated, 3);
  EXPECT_EQ(totals, (std::vector<long long>{debit, credit, 130456}));
  EXPECT_EQ(debit, 133456);
  EXPECT_EQ(credit, 3000);
}

TEST_F(LedgerTest, RowsLeftOutByLetterClassAndFilter) {
  row(day(3, 1), "V ", "V", "A", "G", "100104", 10.00, 0, "VENDITA");
  row(day(3, 2), "P ", "P", "A", "G", "100104", 20.00, 0, "PRIMANOTA");
  row(day(3, 3), "AP", "P", "L", "G", "100104", 40.00, 0, "MEMORIA");
  row(day(3, 4), "S ", "S", "A", "G", "100104", 80.00, 0, "TRASPORTO");
  struct Case {
    const char* filter;
    const char* totals;
  };
  const Case cases[] = {{"N", "Totali : 30,00 30,00"}, {"V", "Totali : 10,00 10,00"}, {"P", "Totali : 20,00 20,00"}};
  for (const Case& c : cases) {
    const std::string text = printed("G100104", day(1, 1), false, c.filter);
    EXPECT_EQ(squeeze(lineWith(text, "Totali :")), c.totals) << c.filter << "\n" << text;
    EXPECT_EQ(lineWith(text, "MEMORIA"), "");
    EXPECT_EQ(lineWith(text, "TRASPORTO"), "");
  }
  // An account normalised to 6 digits; rows only of class "S" or "L" in the period.
  EXPECT_EQ(Ledger::normalise("G1234"), "G001234");
  row(day(5, 1), "S ", "S", "A", "G", "200200", 5.00, 0);
  backend->key(key::kEnter);
  PrivateScope scope(rt);
  scope.declare("ADATA", Value::date(day(12, 31)));
  EXPECT_FALSE(ok("MASTRINO", {txt("G200200")}));
  EXPECT_TRUE(sawText("Conto G200200 non movimentato nel periodo richiesto"));
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("MASTRINO", {txt("G300300")}));
  EXPECT_TRUE(sawText("Conto G300300 mai movimentato"));
}

// An article's ledger goes to the warehouse's when the warehouse is kept:
// the warehouse ledger opens the tables the journal's ledger has not
// opened, tells of an article never moved, and closes them again.
TEST_F(LedgerTest, ArticleLedgerGoesToTheWarehouse) {
  stock::registerStock(rt);
  PrivateScope scope(rt);
  scope.declare("MAGA", yes(true));
  scope.declare("ADATA", Value::date(day(12, 31)));
  ASSERT_EQ(areas().find("mag"), nullptr);
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("MASTRINO", {txt("MART01")}));
  EXPECT_TRUE(sawText("Conto MART01  mai movimentato"));
  EXPECT_FALSE(sawText("non ancora disponibile"));
  EXPECT_EQ(areas().find("mag"), nullptr);
  // The arguments the journal's ledger passes.
  rt.functions().add("MASTRINOM", [](Runtime& r, Args& a) {
    const std::string called = a[0].textCopy() + "|" + (a[1].isNil() && a[6].isNil() ? "" : "?") + "|" + a[7].textCopy();
    r.service<Variables>().setPublic("CHIAMATO", Value::text(called));
    return Value();
  });
  EXPECT_FALSE(ok("MASTRINO", {txt("MART01")}));
  const Value* called = rt.service<Variables>().find("CHIAMATO");
  ASSERT_NE(called, nullptr);
  EXPECT_EQ(called->textCopy(), "MART01 ||G");  // the code padded to 6
}

// A customer whose supplier twin has rows before the from-date: the carry
// sums both accounts.
TEST_F(LedgerTest, CompensatedLedgerCarriesBothAccounts) {
  party("C", "000001", "ROSSI SPA", "01234567890");
  party("F", "000007", "ROSSI SPA", "01234567890");
  row(day(1, 15), "V ", "V", "A", "C", "000001", 122.00, 0, "FATTURA");
  row(day(2, 10), "A ", "A", "A", "F", "000007", 0, 61.00, "ACQUISTO");
  row(day(4, 2), "P ", "P", "A", "C", "000001", 0, 100.00, "INCASSO");
  row(day(4, 9), "P ", "P", "A", "F", "000007", 61.00, 0, "PAGAMENTO");
  const fs::path out = fs::path(dir) / "comp";
  ASSERT_TRUE(compensatedLedger(rt, "C1", "F7", day(3, 1), day(12, 31), txt("txt"), out.string()));
  const std::string text = readText(out.string() + ".txt");
  // carry 122.00 / 61.00; period 61.00 / 100.00: 183.00 / 161.00, balance 22.00
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 183,00 161,00 22,00") << text;
  EXPECT_EQ(squeeze(lineWith(text, "INCASSO")), "02/04/2026 P 000001 100,00 -39,00 INCASSO") << text;
  EXPECT_EQ(squeeze(lineWith(text, "PAGAMENTO")), "09/04/2026 P 000001 61,00 22,00 PAGAMENTO") << text;
  EXPECT_TRUE(area("mov").fieldPos("DATA") > 0);  // the real journal is open again
  EXPECT_EQ(accountName(rt, "F", "000007"), "ROSSI SPA");
  EXPECT_EQ(accountName(rt, "F", "000099"), kUnknownAccount);
}

TEST_F(LedgerTest, MultipleLedgerPrintsOnlyAccountsWithRows) {
  for (const char* code : {"000001", "000002", "000003"}) party("C", code, "CLIENTE", "");
  row(day(3, 1), "V ", "V", "A", "C", "000001", 10.00, 0);
  row(day(3, 2), "V ", "V", "A", "C", "000003", 30.00, 0);
  const fs::path out = fs::path(dir) / "multiplo";
  MultipleRequest r;
  r.kind = 'C';
  r.fromCode = "1";
  r.toCode = "3";
  r.from = day(1, 1);
  r.to = day(12, 31);
  r.device = txt("txt");
  r.file = out.string();
  EXPECT_EQ(multipleLedger(rt, r), 2);
  const std::string text = readText(out.string() + ".txt");
  EXPECT_NE(text.find("Conto : C000001"), std::string::npos) << text;
  EXPECT_NE(text.find("Conto : C000003"), std::string::npos) << text;
  EXPECT_EQ(text.find("Conto : C000002"), std::string::npos) << text;
}

// The history over two year folders of the same company: the rows of both
// years in one ledger, the balance running on from one year to the next.
TEST_F(LedgerTest, HistoryOverTwoYears) {
  areas().closeAll();
  const fs::path root = fs::path(dir) / "dati";
  for (int y : {2025, 2026}) {
    fs::create_directories(root / std::to_string(y) / "az.001");
    rt.settings().defaultPath = (root / std::to_string(y) / "az.001").string();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    const Date d = Date::fromYmd(y, 6, 30);
    row(d, "P ", "P", "A", "G", "100104", y == 2025 ? 40.00 : 5.00, 0, y == 2025 ? "VECCHIO" : "NUOVO");
    row(d, "P ", "P", "A", "G", "160201", 0, 1.00, "ALTRO");
    areas().closeAll();
  }
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  EXPECT_FALSE(common::yearFolder(rt, 2025).empty());
  EXPECT_TRUE(common::yearFolder(rt, 2024).empty());
  const fs::path out = fs::path(dir) / "storico";
  PrivateScope scope(rt);
  scope.declare("FILENAME", txt(out.string()));
  HistoryRequest r;
  r.account = "G100104";
  r.fromYear = 2025;
  r.toYear = 2026;
  r.device = txt("txt");
  r.print = true;
  ASSERT_TRUE(historyLedger(rt, r));
  report::PrintRequest closing;
  closing.device = txt("txt");
  closing.file = out.string();
  EXPECT_EQ(report::dataPrint(rt, closing), 0);
  const std::string text = readText(out.string() + ".txt");
  EXPECT_EQ(squeeze(lineWith(text, "VECCHIO")), "30/06/2025 P 000001 40,00 40,00 VECCHIO") << text;
  EXPECT_EQ(squeeze(lineWith(text, "NUOVO")), "30/06/2026 P 000001 5,00 45,00 NUOVO") << text;
  EXPECT_EQ(lineWith(text, "ALTRO"), "");
  ASSERT_NE(areas().find("mov"), nullptr);  // the current journal again
  backend->key(key::kEnter);
  r.fromYear = 2024;
  EXPECT_FALSE(historyLedger(rt, r));
  EXPECT_TRUE(sawText("Archivi dell'esercizio 2024 non trovati."));
}

}  // namespace
}  // namespace kob::ledgers::test
