// The stock situation's figures worked by hand: the average prices, the
// closing value, the gross profit, the margin and the markup of each
// article and of the whole print, first from the computation, then in the
// PDF of the warehouse situation printed from its menu entry.
#include <gtest/gtest.h>

#include "books/stock/situation_figures.h"
#include "prints_fixture.h"

namespace kob::stock::test {
namespace {

struct Worked {
  const char* what;
  StockMoves moves;
  int64_t sales;  // cents
  // Expected, in cents: opening, purchase, sales and closing prices,
  // closing value, cost of the sold, gross profit; closing quantity;
  // margin and markup in per cent.
  int64_t openPrice, inPrice, outPrice, closingPrice, closingValue, cost, profit;
  double closingQty, margin, markup;
};

Cents c(int64_t cents) { return Cents::whole(cents); }

// The articles of the prints' company and two more, by hand:
// ART001 opening 10 pieces worth 100,00 (10,00 each), bought 20 for 300,00
//   (15,00), sold 25 for 500,00 (20,00): closing 10 + 20 - 25 = 5 pieces
//   worth 5 x 400,00 / 30 = 66,666 -> 66,67 at 400,00 / 30 = 13,333 ->
//   13,33; cost of the sold 100,00 + 300,00 - 66,67 = 333,33; profit
//   500,00 - 333,33 = 166,67; margin 166,67 / 500,00 = 33,334% -> 33,33;
//   markup 166,67 / 333,33 = 50,0015% -> 50,00.
// ART002 bought 2 for 30,00 and not sold: closing 2 worth 30,00; no cost,
//   no profit, no percentages.
// ART003 opening 3 worth 10,00 (3,333 -> 3,33), sold 4 for 10,00 (2,50):
//   one piece short, no closing value; cost 10,00, profit 0,00.
// ART004 bought 7 for 100,00 (14,2857 -> 14,29), sold 3 for 20,00 (6,666
//   -> 6,67): closing 4 worth 4 x 100,00 / 7 = 57,142 -> 57,14; cost
//   100,00 - 57,14 = 42,86; profit 20,00 - 42,86 = -22,86; margin
//   -22,86 / 20,00 = -114,30%; markup -22,86 / 42,86 = -53,336% -> -53,34.
const Worked kWorked[] = {
    {"ART001", {10, c(10000), 20, c(30000), 25}, 50000, 1000, 1500, 2000, 1333, 6667, 33333, 16667, 5, 33.33, 50.00},
    {"ART002", {0, c(0), 2, c(3000), 0}, 0, 0, 1500, 0, 1500, 3000, 0, 0, 2, 0, 0},
    {"ART003", {3, c(1000), 0, c(0), 4}, 1000, 333, 0, 250, 0, 0, 1000, 0, -1, 0, 0},
    {"ART004", {0, c(0), 7, c(10000), 3}, 2000, 0, 1429, 667, 1429, 5714, 4286, -2286, 4, -114.30, -53.34},
};

TEST(SituationFigures, AgreeWithTheHandCalculation) {
  SituationTotals totals;
  for (const Worked& w : kWorked) {
    const SituationLine l = situationLine(w.moves, c(w.sales));
    EXPECT_EQ(l.openPrice, c(w.openPrice)) << w.what;
    EXPECT_EQ(l.inPrice, c(w.inPrice)) << w.what;
    EXPECT_EQ(l.outPrice, c(w.outPrice)) << w.what;
    EXPECT_EQ(l.closingPrice, c(w.closingPrice)) << w.what;
    EXPECT_EQ(l.closingValue, c(w.closingValue)) << w.what;
    EXPECT_EQ(l.cost, c(w.cost)) << w.what;
    EXPECT_EQ(l.profit, c(w.profit)) << w.what;
    EXPECT_DOUBLE_EQ(l.closingQty, w.closingQty) << w.what;
    EXPECT_DOUBLE_EQ(l.margin, w.margin) << w.what;
    EXPECT_DOUBLE_EQ(l.markup, w.markup) << w.what;
    totals.add(l);
  }
  // The totals add the cents: opening 100,00 + 10,00; purchases 300,00 +
  // 30,00 + 100,00; sales 500,00 + 10,00 + 20,00; closing 66,67 + 30,00 +
  // 57,14; cost 333,33 + 10,00 + 42,86 = 386,19; profit 166,67 - 22,86 =
  // 143,81; margin 143,81 / 530,00 = 27,134% -> 27,13; markup 143,81 /
  // 386,19 = 37,238% -> 37,24.
  EXPECT_EQ(totals.openValue, c(11000));
  EXPECT_EQ(totals.inValue, c(43000));
  EXPECT_EQ(totals.outValue, c(53000));
  EXPECT_EQ(totals.closingValue, c(15381));
  EXPECT_EQ(totals.cost, c(38619));
  EXPECT_EQ(totals.profit, c(14381));
  EXPECT_DOUBLE_EQ(totals.margin, 27.13);
  EXPECT_DOUBLE_EQ(totals.markup, 37.24);
}

// The line after the first line holding a word.
std::string lineAfter(const std::string& text, const std::string& word) {
  const size_t at = text.find(word);
  if (at == std::string::npos) return "";
  const size_t start = text.find('\n', at);
  if (start == std::string::npos) return "";
  const size_t end = text.find('\n', start + 1);
  return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// The warehouse situation of the prints' company (ART001 and ART002 as
// above) and of an article of 1.234,50 pieces, printed from its entry:
// quantities in the Italian format as the amounts, every figure as worked.
TEST_F(StockPrintsTest, SituationPrintShowsTheWorkedFigures) {
  ASSERT_NE(appendAsIs("art", {{"CODICE", txt("ART005")}, {"DENOMI", txt("ARTICOLO ART005")}}), 0u);
  opening("ART005", 1234.5, 2469);  // 2,00 each, never moved: its own cost
  areas().closeAll();
  backend->key(key::kF10);                   // warehouse 01, the whole year
  backend->keys({key::kDown, key::kEnter});  // PDF
  call("M_PRG225");
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_EQ(squeeze(lineWith(text, "ARTICOLO ART001")), "ART001 ARTICOLO ART001 10,00 100,00 10,00 20,00 300,00 15,00")
      << text;
  EXPECT_EQ(squeeze(lineAfter(text, "ARTICOLO ART001")), "25,00 500,00 20,00 5,00 66,67 13,33 166,67 33,33 50,00")
      << text;
  EXPECT_EQ(squeeze(lineWith(text, "ARTICOLO ART002")), "ART002 ARTICOLO ART002 2,00 30,00 15,00") << text;
  EXPECT_EQ(squeeze(lineAfter(text, "ARTICOLO ART002")), "2,00 30,00 15,00") << text;
  EXPECT_EQ(squeeze(lineWith(text, "ARTICOLO ART005")), "ART005 ARTICOLO ART005 1.234,50 2.469,00 2,00") << text;
  EXPECT_EQ(squeeze(lineAfter(text, "ARTICOLO ART005")), "1.234,50 2.469,00 2,00") << text;
  // Totals: opening 100,00 + 2.469,00; purchases 300,00 + 30,00; sales
  // 500,00; closing 66,67 + 30,00 + 2.469,00; profit 166,67 only, on
  // sales of 500,00 and a cost of 333,33.
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 2.569,00 330,00") << text;
  EXPECT_EQ(squeeze(lineAfter(text, "Totali :")), "500,00 2.565,67 166,67 33,33 50,00") << text;
  for (const char* heading : {"P.m. iniz.", "Val. finale", "Utile lordo", "Margine%", "Ricarico%"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
}

}  // namespace
}  // namespace kob::stock::test
