// The figures of the stock situation print.
#include "books/stock/situation_figures.h"

#include "platform/core/number.h"

namespace kob::stock {
namespace {

// The average price of `value` over `qty` units; 0 without units.
Cents priceOf(Cents value, double qty) {
  // Quantity is rounded to two decimals before the zero test, so 0.004 units yield a price of 0.
  // For example, a value of 10.00 over 3 units gives 3.33.
  const double units = roundHalfAway(qty, 2);
  return units == 0 ? Cents() : Cents::of(value.amount() / units);
}

}  // namespace

// The comparison and division use whole cents. For example, a part of 25.00 (2500) on a base of
// 200.00 (20000) gives 12.5.
double percentOf(Cents part, Cents base) {
  if (base.count() == 0) return 0;
  return roundHalfAway(static_cast<double>(part.count()) * 100.0 / static_cast<double>(base.count()), 2);
}

SituationLine situationLine(const StockMoves& moves, Cents sales) {
  SituationLine l;
  l.moves = moves;
  l.sales = sales;
  const Valuation v = valueStock(moves);
  l.closingQty = v.closingQty;
  l.closingValue = v.average;
  l.openPrice = priceOf(moves.openValue, moves.openQty);
  l.inPrice = priceOf(moves.valueIn, moves.qtyIn);
  l.outPrice = priceOf(sales, moves.qtyOut);
  // The closing price stays 0 when the closing quantity is not above 0. For example, an opening of
  // 10 units worth 100.00 plus purchases of 30 units worth 500.00 gives 600.00 / 40 = 15.00.
  if (l.closingQty > 0) l.closingPrice = priceOf(moves.openValue + moves.valueIn, moves.openQty + moves.qtyIn);
  // Continuing the example with a closing value of 300.00: cost = 100 + 500 − 300 = 300.00.
  l.cost = moves.openValue + moves.valueIn - l.closingValue;
  l.profit = sales - l.cost;
  l.margin = percentOf(l.profit, sales);
  l.markup = percentOf(l.profit, l.cost);
  return l;
}

// The sold quantity comes from QAVERE and the sales value from AVERE of the current record.
SituationLine situationLineOf(dbf::WorkArea& t) {
  StockMoves m;
  m.openQty = t.number("QADARE");
  m.openValue = t.cents("ADARE");
  m.qtyIn = t.number("QDARE");
  m.valueIn = t.cents("DARE");
  m.qtyOut = t.number("QAVERE");
  return situationLine(m, t.cents("AVERE"));
}

// Names are matched exactly and are case-sensitive; callers are responsible for upper-casing them.
std::optional<double> situationFigure(const SituationLine& l, const std::string& name) {
  if (name == "PMINI") return l.openPrice.amount();
  if (name == "PMACQ") return l.inPrice.amount();
  if (name == "PMVEN") return l.outPrice.amount();
  if (name == "PMFIN") return l.closingPrice.amount();
  if (name == "QFIN") return l.closingQty;
  if (name == "VALFIN") return l.closingValue.amount();
  if (name == "COSTO") return l.cost.amount();
  if (name == "UTILE") return l.profit.amount();
  if (name == "MARGINE") return l.margin;
  if (name == "RICARICO") return l.markup;
  return std::nullopt;
}

// Percentages are recomputed from the running sums on every add. For example, profits of 10 and 30
// on sales of 100 each give 40/200 = 20%, not the average of the per-line percentages.
void SituationTotals::add(const SituationLine& l) {
  openValue += l.moves.openValue;
  inValue += l.moves.valueIn;
  outValue += l.sales;
  closingValue += l.closingValue;
  cost += l.cost;
  profit += l.profit;
  margin = percentOf(profit, outValue);
  markup = percentOf(profit, cost);
}

}  // namespace kob::stock
