// The closing-stock valuation: the worked article, the ledger footer's
// values beside it, and properties over many generated articles.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "books/stock/valuation.h"

namespace kob::stock::test {
namespace {

StockMoves moves(double openQty, double openValue, double qtyIn, double valueIn, double qtyOut) {
  return {openQty, Cents::of(openValue), qtyIn, Cents::of(valueIn), qtyOut};
}

// The ledger footer's variables for the same article.
LedgerTotals ledgerOf(const StockMoves& m) {
  LedgerTotals t;
  t.vri = m.openValue.amount();
  t.qri = m.openQty;
  t.tqa = m.openQty + m.qtyIn;
  t.tva = m.openValue.amount() + m.valueIn.amount();
  t.tqv = m.qtyOut;
  t.giac = m.openQty + m.qtyIn - m.qtyOut;
  t.pma = t.tqa == 0 ? 0 : t.tva / t.tqa;
  return t;
}

TEST(Valuation, WorkedArticle) {
  const Valuation v = valueStock(moves(10, 100, 20, 300, 25));
  EXPECT_EQ(v.closingQty, 5);
  EXPECT_EQ(v.average, Cents::whole(6667));
  EXPECT_EQ(v.fifo, Cents::whole(7500));
  EXPECT_EQ(v.lifo, Cents::whole(5000));
  EXPECT_EQ(Cents::of(ledgerFifo(ledgerOf(moves(10, 100, 20, 300, 25)))), v.fifo);
  EXPECT_EQ(Cents::of(ledgerLifo(ledgerOf(moves(10, 100, 20, 300, 25)))), v.lifo);
}

TEST(Valuation, LedgerValuesOfNoStockAreZero) {
  // Opening 10 worth 100, sales 15: five pieces short.
  const LedgerTotals t = ledgerOf(moves(10, 100, 0, 0, 15));
  EXPECT_EQ(ledgerLifo(t), 0);
  EXPECT_EQ(ledgerFifo(t), 0);
  const Valuation v = valueStock(moves(10, 100, 0, 0, 15));
  EXPECT_EQ(v.fifo, Cents());
  EXPECT_EQ(v.lifo, Cents());
  EXPECT_EQ(v.average, Cents());
}

TEST(Valuation, PropertiesOfGeneratedArticles) {
  std::mt19937 gen(20260101);
  auto qty = [&](int max) { return std::uniform_int_distribution<int>(0, max * 100)(gen) / 100.0; };
  auto price = [&]() { return std::uniform_int_distribution<int>(1, 50000)(gen) / 100.0; };
  const Cents cent = Cents::whole(1);
  for (int i = 0; i < 10000; ++i) {
    const double openQty = i % 7 == 0 ? 0 : qty(100), qtyIn = i % 11 == 0 ? 0 : qty(200);
    const double o = price();
    const double p = i % 2 == 0 ? o + price() : price();  // half of them at rising prices
    const double qtyOut = i % 13 == 0 ? 0 : qty(350);
    const StockMoves m = moves(openQty, Cents::of(openQty * o).amount(), qtyIn, Cents::of(qtyIn * p).amount(), qtyOut);
    const Valuation v = valueStock(m);
    SCOPED_TRACE(::testing::Message() << openQty << " @" << o << " + " << qtyIn << " @" << p << " - " << qtyOut);
    if (v.closingQty <= 0) {
      EXPECT_EQ(v.fifo, Cents());
      EXPECT_EQ(v.lifo, Cents());
      EXPECT_EQ(v.average, Cents());
      continue;
    }
    // Layer prices as stored: opening value / quantity, purchases value / quantity.
    std::vector<double> layers;
    if (openQty > 0) layers.push_back(m.openValue.amount() / openQty);
    if (qtyIn > 0) layers.push_back(m.valueIn.amount() / qtyIn);
    const double low = *std::min_element(layers.begin(), layers.end());
    const double high = *std::max_element(layers.begin(), layers.end());
    for (Cents value : {v.fifo, v.lifo, v.average}) {
      EXPECT_GE(value + cent, Cents::of(v.closingQty * low));
      EXPECT_LE(value, Cents::of(v.closingQty * high) + cent);
    }
    if (layers.size() == 2 && layers[1] >= layers[0]) {
      EXPECT_LE(v.lifo, v.average + cent);
      EXPECT_LE(v.average, v.fifo + cent);
    }
    if (qtyOut == 0) {
      EXPECT_EQ(v.fifo, m.openValue + m.valueIn);
      EXPECT_EQ(v.lifo, m.openValue + m.valueIn);
    }
    EXPECT_EQ(Cents::of(ledgerFifo(ledgerOf(m))), v.fifo);
    EXPECT_EQ(Cents::of(ledgerLifo(ledgerOf(m))), v.lifo);
  }
}

}  // namespace
}  // namespace kob::stock::test
