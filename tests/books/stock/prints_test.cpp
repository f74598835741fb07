// The stock prints driven from their menu entries as a person does: the
// situation of one warehouse (its rule of which rows count, its form and
// its PDF checked by qpdf and read back by pdftotext), the article list and
// the multiple ledger; and the period of the year to date.
#include <gtest/gtest.h>

#include <sstream>

#include "books/stock/warehouse_situation.h"
#include "prints_fixture.h"

namespace kob::stock::test {
namespace {

// Only the rows of warehouse 01 count here: the deposit note adds an outgoing quantity, and the
// warehouse-02 purchase counts only when no warehouse is chosen.
TEST_F(StockPrintsTest, WarehouseRowsCountByTheirClassWarehouseAndType) {
  row(day(4, 1), "CD", "S", "000009", "R", "M", "ART001", 3, 0, 60, "C000001");  // a deposit note
  ASSERT_NE(appendAsIs("mag", {{"DATA", Value::date(day(4, 2))}, {"CAUS", txt("A ")}, {"CDOC", txt("A")},
                               {"RIGA", txt("R")}, {"CONTIP", txt("M")}, {"CODICE", txt("ART001")},
                               {"NMAGAZ", txt("02")}, {"QUANT", num(7)}, {"DARE", num(70)}}),
            0u);  // another warehouse
  WarehouseTypes types(rt);
  // Warehouse 01, a blank character, the whole year and no article, in that order of fields.
  WarehouseFilter f{"01", ' ', day(1, 1), day(12, 31), ""};
  auto sums = WarehouseSituation::read(area("mag"), types, f, false);
  const StockAmounts a = sums[{"ART001", ""}];
  // Quantities are in hundredths and amounts in cents: the 10 opening pieces give 1000 and their
  // 100,00 gives 10000.
  EXPECT_EQ(a.openQty, 1000);
  EXPECT_EQ(a.openDebit, 10000);
  EXPECT_EQ(a.qtyIn, 2000);
  EXPECT_EQ(a.debit, 30000);
  EXPECT_EQ(a.qtyOut, 2500 + 300);  // the sale and the delivery note
  f.warehouse = "";
  // With no warehouse chosen, the 02 purchase adds 7 pieces: 2000 + 700 = 2700.
  EXPECT_EQ((WarehouseSituation::read(area("mag"), types, f, false)[{"ART001", ""}].qtyIn), 2700);
  f.from = day(3, 1);
  // From March on, the test expects no opening quantity for ART001.
  EXPECT_EQ((WarehouseSituation::read(area("mag"), types, f, false)[{"ART001", ""}].openQty), 0);
  f.from = day(1, 1);
  f.article = "ART002";
  // Filtered to ART002, one entry is left.
  EXPECT_EQ(WarehouseSituation::read(area("mag"), types, f, true).size(), 1u);
}

TEST_F(StockPrintsTest, WarehouseSituationPrintsFromItsEntry) {
  areas().closeAll();
  // The keys are queued before the call because the program reads them only when it asks; the
  // desktop opener records the PDF path in opened.
  backend->key(key::kF10);                 // warehouse 01, the whole year
  backend->keys({key::kDown, key::kEnter});  // PDF
  call("M_PRG225");
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(text.find("Situazione Magazzino n. 01"), std::string::npos) << text;
  EXPECT_NE(text.find("ARTICOLO ART001"), std::string::npos) << text;
  EXPECT_NE(text.find("ARTICOLO ART002"), std::string::npos) << text;
  EXPECT_NE(text.find("Dal 01/01/2026 al 31/12/2026"), std::string::npos) << text;
}

TEST_F(StockPrintsTest, QuantitiesOnlyAndByParty) {
  areas().closeAll();
  // Four Enters pass the first fields, so the S lands on the quantities-only choice.
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  backend->text("S");                      // quantities only
  backend->key(key::kF10);
  backend->keys({key::kDown, key::kEnter});
  backend->pause(1000);                    // the print under way
  call("M_PRG225");
  const std::string quantities = pdfText();
  backend->key(key::kF10);                 // by party: the whole year
  backend->keys({key::kDown, key::kEnter});
  backend->pause(1000);
  call("M_PRG3212");
  const std::string parties = pdfText();
  // pdfText reads the last opened PDF, so each text is taken right after its own call.
  ASSERT_EQ(opened.size(), 2u);
  if (quantities.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  // The quantities-only print keeps the purchase quantity column and drops the purchase value
  // column.
  EXPECT_EQ(quantities.find("Val. acq."), std::string::npos) << quantities;
  EXPECT_NE(quantities.find("Q.ta acq."), std::string::npos) << quantities;
  EXPECT_NE(parties.find("000002"), std::string::npos) << parties;  // the supplier of the purchases
}

TEST_F(StockPrintsTest, ArticleListAndEmptyTable) {
  areas().closeAll();
  backend->keys({key::kDown, key::kEnter});
  backend->pause(1000);
  call("M_PRG332");
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  // Here no skip: the empty-table half below does not need the PDF tools.
  if (!text.empty()) {
    EXPECT_LT(text.find("ART001"), text.find("ART002")) << text;
  }
  // The article table is reopened through NETAPRFILE before zap empties it; the list entry then
  // finds no rows and says so.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*art")}));
  ASSERT_TRUE(area("art").zap());
  areas().closeAll();
  backend->key(key::kEnter);
  call("M_PRG331");
  EXPECT_TRUE(sawText("Non esistono voci"));
}

TEST_F(StockPrintsTest, MultipleLedgerFromItsEntry) {
  areas().closeAll();
  backend->key(key::kF10);                   // every article, the whole year
  backend->keys({key::kDown, key::kEnter});  // PDF
  backend->pause(1000);
  backend->key(key::kEsc);
  call("MULTIMASTRM");
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(text.find("ART001"), std::string::npos) << text;
  EXPECT_NE(text.find("ART002"), std::string::npos) << text;
}

TEST_F(StockPrintsTest, TotalsByTypePerArticleAndPerParty) {
  areas().closeAll();
  backend->key(key::kF10);                   // the whole year
  backend->keys({key::kDown, key::kEnter});  // PDF
  backend->pause(1000);
  call("M_PRG24");
  const std::string articles = pdfText();
  backend->key(key::kF10);
  backend->keys({key::kDown, key::kEnter});
  backend->pause(1000);
  call("M_PRG25");
  const std::string parties = pdfText();
  ASSERT_EQ(opened.size(), 2u);
  if (articles.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(articles.find("Totali per causale ed articolo"), std::string::npos) << articles;
  EXPECT_NE(squeeze(lineWith(articles, "ARTICOLO ART001")).find("ART001 ARTICOLO ART001 A 20,00 300,00 15,00"),
            std::string::npos) << articles;
  // The debit total 430,00 is the opening 100,00 plus the purchases 300,00 and 30,00; the credit
  // is the sale of 500,00.
  EXPECT_NE(squeeze(lineWith(articles, "Totali :")).find("Totali : 430,00 500,00"), std::string::npos) << articles;
  EXPECT_NE(parties.find("F000002"), std::string::npos) << parties;
  EXPECT_NE(parties.find("C000001"), std::string::npos) << parties;
}

TEST_F(StockPrintsTest, SituationOffersTheValuationOfTheClosingStock) {
  areas().closeAll();
  backend->key(key::kEnter);                 // yes, the valuation printed
  backend->keys({key::kDown, key::kEnter});  // PDF
  backend->pause(1000);
  call("SITUAZIONEMAGAZZINO", {Value::date(day(1, 1)), Value::date(day(12, 31))});
  EXPECT_TRUE(sawText("Stampo la valutazione delle rimanenze?"));
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(squeeze(lineWith(text, "ARTICOLO ART001")).find("ART001 ARTICOLO ART001 5,00 75,00 50,00 66,67"),
            std::string::npos) << text;
  // ART002 is 2 pieces worth 30,00 under each method, so the totals are 75,00 + 30,00 = 105,00,
  // 50,00 + 30,00 = 80,00 and 66,67 + 30,00 = 96,67.
  EXPECT_NE(squeeze(lineWith(text, "Totali :")).find("Totali : 105,00 80,00 96,67"), std::string::npos) << text;
}

TEST_F(StockPrintsTest, GoodsOfACustomerWithTypedFiltersTakenAsValues) {
  row(day(5, 2), "S ", "S", "000007", "J", "M", "ART001", 4, 0, 80, "C000001");
  row(day(5, 3), "S ", "S", "000008", "J", "M", "ART002", 1, 0, 15, "C000001");
  row(day(5, 4), "S ", "S", "000009", "J", "M", "ART002", 9, 0, 99, "C000003");
  areas().closeAll();
  backend->text("000001");                   // the customer, full: on to the sub-account
  backend->key(key::kF10);
  backend->keys({key::kDown, key::kEnter});  // PDF
  backend->pause(1000);
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  // The quotes must reach the filter as plain characters: no error is expected, and rows 000007
  // and 000008 of customer 000001 still print.
  backend->text("X'Y\"");                    // an article no row has, quotes and all
  backend->key(key::kF10);
  backend->key(key::kEsc);
  call("M_PRG123");
  EXPECT_FALSE(sawText("ERRORE"));
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(text.find("del cliente"), std::string::npos) << text;
  EXPECT_NE(text.find("S 000007"), std::string::npos) << text;
  EXPECT_NE(text.find("S 000008"), std::string::npos) << text;
  EXPECT_EQ(text.find("S 000009"), std::string::npos) << text;  // another customer
}

TEST_F(StockPrintsTest, YearToDate) {
  // Both variables are declared in a private scope, so the call has somewhere to write them and
  // they go when the test ends.
  PrivateScope scope(rt);
  scope.declare("DADATA");
  scope.declare("ADATA");
  call("DADATAADATA");
  EXPECT_EQ(rt.service<Variables>().find("DADATA")->asDate(), day(1, 1));
  // The end of the period is the earlier of 31 December and today.
  EXPECT_EQ(rt.service<Variables>().find("ADATA")->asDate(), std::min(day(12, 31), Date::today()));
}

}  // namespace
}  // namespace kob::stock::test
