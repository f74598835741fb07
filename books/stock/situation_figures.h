// The figures of the stock situation print ("sitmag") for one article and
// for the whole print: the opening stock, the purchases, the sales and the
// closing stock, each as quantity, value and average unit price, then the
// gross profit, the margin on the sales and the markup on the cost of the
// goods sold.
//
//   closing quantity  = opening + purchased - sold quantity
//   closing value     = the weighted average value of the valuation
//   closing price     = (opening + purchase value) / (opening + purchased qty)
//   cost of the sold  = opening value + purchase value - closing value
//   "Utile lordo"     = sales value - cost of the sold
//   "Margine%"        = "Utile lordo" / sales value x 100
//   "Ricarico%"       = "Utile lordo" / cost of the sold x 100
//
// Prices and values are rounded to the cent by the one rounding rule, each
// where it is computed; the percentages to two decimals. A price or a
// percentage whose divisor is 0 is 0; a closing quantity not above 0 has
// no value and no price. The totals add the articles' values in cents and
// take their percentages from the added values.
#pragma once

#include <optional>
#include <string>

#include "books/stock/valuation.h"
#include "platform/core/cents.h"
#include "platform/dbf/work_area.h"

namespace kob::stock {

struct SituationLine {
  StockMoves moves;
  Cents sales;  // AVERE
  double closingQty = 0;
  Cents closingValue;
  Cents openPrice, inPrice, outPrice, closingPrice;
  Cents cost, profit;
  double margin = 0, markup = 0;
};

SituationLine situationLine(const StockMoves& moves, Cents sales);

// The line of the current record of a progressive table (`mrs`, `mrt`,
// `mrn` or `mrd`).
SituationLine situationLineOf(dbf::WorkArea& progressive);

// A figure of a line by its name: "PMINI", "PMACQ", "PMVEN", "PMFIN"
// (average prices), "QFIN", "VALFIN" (closing quantity and value), "COSTO",
// "UTILE", "MARGINE", "RICARICO"; nothing for another name.
std::optional<double> situationFigure(const SituationLine& line, const std::string& name);

struct SituationTotals {
  Cents openValue, inValue, outValue, closingValue, cost, profit;
  double margin = 0, markup = 0;
  void add(const SituationLine& line);  // the percentages follow the sums
};

// Percentage of `part` on `base` to two decimals; 0 when `base` is 0.
double percentOf(Cents part, Cents base);

}  // namespace kob::stock
