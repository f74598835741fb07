// The warehouse ledger of an article, printed into text files: the debit
// and credit carried from before the period, the messages of an article
// without rows, the multiple ledger into one output, the class flags, and
// the footer's FIFO and LIFO values equal to the valuation's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/stock/valuation_print.h"
#include "books/stock/warehouse_ledger.h"
#include "platform/os/desktop.h"
#include "stock_fixture.h"
#include "vorlan/report/report_functions.h"

namespace kob::stock::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode so its line endings stay as written; a file that cannot be
// opened gives an empty string, which the tests then see as missing lines.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Ledger tests print into text files: the constructor adds the report functions and a company
// name, makes the desktop opener report success without opening anything, and starts the resources
// over a tables container holding mastrmg and sitmag.
class LedgerTest : public StockTest {
 protected:
  LedgerTest() {
    report::registerReportFunctions(rt);
    rt.functions().add("AZNOME", [](Runtime&, Args&) { return Value::text("AZIENDA PILOTA"); });
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    container = data::test::tablesContainer({"mastrmg", "sitmag"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
  void SetUp() override {
    StockTest::SetUp();
    // Three articles with no rows, so each test adds only the moves it checks and ART003 stays
    // never moved.
    for (const char* a : {"ART001", "ART002", "ART003"}) ASSERT_NE(appendAsIs("art", {{"CODICE", txt(a)}}), 0u);
  }
  // The ledger of `article` from `from` into a text file; its text.
  std::string printed(const char* article, Date from, const std::string& flags = "SSNN", const char* type = "") {
    const fs::path out = fs::path(dir) / "mastrino";
    // The old text file is removed first, so a run that writes nothing cannot hand back the text
    // of an earlier print.
    fs::remove(out.string() + ".txt");
    // The output path reaches the print through FILENAME, declared in a private scope that ends
    // when this method returns.
    PrivateScope scope(rt);
    scope.declare("FILENAME", txt(out.string()));
    WarehouseLedgerRequest r;
    // The ledger account is the article code prefixed with M, e.g. ART001 gives MART001, the form
    // the never-moved message shows.
    r.account = std::string("M") + article;
    r.from = from;
    r.to = day(12, 31);
    r.device = txt("txt");
    // The print is kept open after the run, so the dataPrint below has to close it before the file
    // can be read.
    r.keepOpen = true;
    r.flags = flags;
    r.warehouseType = type;
    if (!WarehouseLedger::run(rt, r)) return "";
    report::PrintRequest closing;
    closing.device = txt("txt");
    closing.file = out.string();
    EXPECT_EQ(report::dataPrint(rt, closing), 0);
    return readText(out.string() + ".txt");
  }
  std::string container;
};

// The February purchase of 300,00 comes before a print from 1 March, so it appears only in the
// carried-forward line; the March purchase 000002 is listed as a row and the February one is not.
TEST_F(LedgerTest, FebruaryIsCarriedIntoAPrintFromMarch) {
  purchase(day(2, 10), "000001", "ART001", 20, 300);
  purchase(day(3, 1), "000002", "ART001", 4, 80);
  sale(day(3, 5), "000001", "ART001", 5, 150);
  const std::string text = printed("ART001", day(3, 1));
  EXPECT_EQ(squeeze(lineWith(text, "Riporto :")), "Riporto : 300,00") << text;
  EXPECT_NE(lineWith(text, "A  000002"), "") << text;
  EXPECT_EQ(lineWith(text, "A  000001"), "") << text;
}

TEST_F(LedgerTest, NeverMovedArticleIsSaid) {
  // Enter is queued to dismiss the message the run shows before it returns false.
  backend->key(key::kEnter);
  WarehouseLedgerRequest r;
  r.account = "MART003";
  EXPECT_FALSE(WarehouseLedger::run(rt, r));
  EXPECT_TRUE(sawText("Conto MART003 mai movimentato"));
}

TEST_F(LedgerTest, MultipleLedgerPrintsTheMovedArticlesInOneOutput) {
  purchase(day(2, 10), "000001", "ART001", 20, 300);
  purchase(day(2, 11), "000002", "ART002", 2, 30);
  const fs::path out = fs::path(dir) / "multiplo";
  WarehouseLedgerRequest r;
  r.from = day(1, 1);
  r.to = day(12, 31);
  r.device = txt("txt");
  // Over the range ART001 to ART003 the count is 2: only the two moved articles go into the one
  // output, and ART003 is skipped without a message.
  EXPECT_EQ(WarehouseLedger::multiple(rt, "ART001", "ART003", r, out.string()), 2);
  const std::string text = readText(out.string() + ".txt");
  EXPECT_NE(text.find("Articolo : ART001"), std::string::npos) << text;
  EXPECT_NE(text.find("Articolo : ART002"), std::string::npos) << text;
  EXPECT_EQ(text.find("ART003"), std::string::npos) << text;
  EXPECT_FALSE(sawText("mai movimentato"));
}

TEST_F(LedgerTest, FlagsChooseTheClasses) {
  // From these cases, the first flag adds the classes CA, the second SV, and the last two OQ.
  EXPECT_EQ(WarehouseLedger::classes("SNNN"), "ICA");
  EXPECT_EQ(WarehouseLedger::classes("SSNN"), "ICASV");
  EXPECT_EQ(WarehouseLedger::classes("NNSS"), "IOQ");
  opening("ART001", 10, 100);
  purchase(day(2, 10), "000001", "ART001", 20, 300);
  sale(day(3, 5), "000001", "ART001", 5, 150);
  row(day(3, 6), "CI", "C", "000003", "R", "M", "ART001", 1, 10, 0);
  row(day(3, 7), "S ", "S", "000004", "R", "M", "ART001", 1, 0, 0);
  // With only the first flag, the opening RI, the purchase and the CI row are printed; the sale V
  // and the S row are not.
  const std::string text = printed("ART001", day(1, 1), "SNNN");
  EXPECT_NE(lineWith(text, "RI 000001"), "") << text;
  EXPECT_NE(lineWith(text, "A  000001"), "") << text;
  EXPECT_NE(lineWith(text, "CI 000003"), "") << text;
  EXPECT_EQ(lineWith(text, "V  000001"), "") << text;
  EXPECT_EQ(lineWith(text, "S  000004"), "") << text;
}

TEST_F(LedgerTest, FooterValuesEqualTheValuation) {
  year();
  ASSERT_TRUE(build(day(1, 1), day(12, 31)).ok());
  // The deposit note of the year stays out, as it does from the situation.
  const std::string text = printed("ART001", day(1, 1), "SSNN", "G");
  EXPECT_EQ(lineWith(text, "CD 000001"), "") << text;
  EXPECT_NE(squeeze(lineWith(text, "Fifo :")).find("Fifo : 75,00"), std::string::npos) << text;
  EXPECT_NE(squeeze(lineWith(text, "Lifo :")).find("Lifo : 50,00"), std::string::npos) << text;
  // The valuation line uses dots and the print uses commas. Quantity 5 and average 66.67 match the
  // hand-worked closing of ART001, and the footer repeats FIFO 75.00 and LIFO 50.00.
  EXPECT_EQ(valuation().front().substr(0, 30), "ART001 5.00 66.67 75.00 50.00 ");
}

// The whole situation prints only after a situation that balanced: one that
// did not is refused, never the valuation of an earlier run.
TEST_F(LedgerTest, ValuationPrintNeedsABalancedSituation) {
  year();
  ASSERT_TRUE(build(day(1, 1), day(12, 31)).ok());
  // Prints with the valuation tables set and then restores the situation tables, so the next build
  // reads the usual set whether or not the print succeeded.
  auto print = [&] {
    areas().closeAll();
    EXPECT_TRUE(ok("NETAPRFILE", {txt(kValuationTables)}));
    const common::Outcome out = printValuation(rt, txt("txt"));
    areas().closeAll();
    EXPECT_TRUE(ok("NETAPRFILE", {txt(std::string(kSituationTables))}));
    return out;
  };
  ASSERT_TRUE(print().ok());
  purchase(day(6, 1), "000009", "ART001", 8, 80, false);
  EXPECT_TRUE(build(day(1, 1), day(12, 31)).unbalanced);
  // The later purchase leaves the rebuilt situation unbalanced, so the print must refuse instead
  // of reusing the valuation that printed a moment ago.
  const common::Outcome refused = print();
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.message.find("Situazione di magazzino non disponibile"), std::string::npos);
}

}  // namespace
}  // namespace kob::stock::test
