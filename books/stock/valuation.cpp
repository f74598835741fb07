// The closing-stock valuation.
#include "books/stock/valuation.h"

#include <cmath>

#include "platform/core/number.h"

namespace kob::stock {
namespace {

// Quantities are kept to two decimals.
double q2(double q) { return roundHalfAway(q, 2); }

// The layers of an article: closing, opening, bought and sold quantities,
// the opening and the purchase price. The situation and the ledger value
// through the same steps, so that they agree to the cent.
struct Layers {
  double closing = 0, opening = 0, bought = 0, sold = 0, o = 0, p = 0;
};

double fifoOf(const Layers& l) {
  const double r = q2(l.opening - l.sold);
  return r > 0 ? r * l.o + l.bought * l.p : l.closing * l.p;
}

double lifoOf(const Layers& l) {
  const double s = q2(l.bought - l.sold);
  return s > 0 ? s * l.p + (l.closing - s) * l.o : l.closing * l.o;
}

Layers layersOf(double opening, Cents openValue, double bought, Cents valueIn, double sold) {
  Layers l;
  l.opening = q2(opening);
  l.bought = q2(bought);
  l.sold = q2(sold);
  l.closing = q2(l.opening + l.bought - l.sold);
  l.o = l.opening == 0 ? 0 : openValue.amount() / l.opening;
  l.p = l.bought == 0 ? 0 : valueIn.amount() / l.bought;
  return l;
}

}  // namespace

Valuation valueStock(const StockMoves& m) {
  const Layers l = layersOf(m.openQty, m.openValue, m.qtyIn, m.valueIn, m.qtyOut);
  Valuation v;
  v.closingQty = l.closing;
  if (v.closingQty <= 0) return v;
  const double divisor = q2(l.opening + l.bought) == 0 ? 1 : l.opening + l.bought;
  v.average = Cents::of(v.closingQty * (m.openValue.amount() + m.valueIn.amount()) / divisor);
  v.fifo = Cents::of(fifoOf(l));
  v.lifo = Cents::of(lifoOf(l));
  return v;
}

namespace {

Layers ledgerLayers(const LedgerTotals& t) {
  Layers l = layersOf(t.qri, Cents::of(t.vri), t.tqa - t.qri, Cents::of(t.tva - t.vri), t.tqv);
  l.closing = q2(t.giac);
  return l;
}

}  // namespace

double ledgerLifo(const LedgerTotals& t) {
  if (q2(t.giac) <= 0) return 0;
  if (q2(t.qri) == 0) return q2(t.giac) * t.pma;
  return lifoOf(ledgerLayers(t));
}

double ledgerFifo(const LedgerTotals& t) {
  if (q2(t.giac) <= 0) return 0;
  return fifoOf(ledgerLayers(t));
}

}  // namespace kob::stock
