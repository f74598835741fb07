// The closing-stock valuation of an article: from its opening quantity and
// value, the quantity and value bought and the quantity sold, the closing
// quantity and its value at weighted average cost, FIFO and LIFO. A closing
// quantity not above 0 is worth 0 by every method. Values are rounded to
// the cent by the one rounding rule.
#pragma once

#include "platform/core/cents.h"

namespace kob::stock {

struct StockMoves {
  double openQty = 0;  // QADARE
  Cents openValue;     // ADARE
  double qtyIn = 0;    // QDARE
  Cents valueIn;       // DARE
  double qtyOut = 0;   // QAVERE
};

struct Valuation {
  double closingQty = 0;  // QFIN
  Cents average, fifo, lifo;
};

// RIMFINALI on one article.
Valuation valueStock(const StockMoves& m);

// The values the article ledger's page footer asks for, over its variables:
// opening value VRI and quantity QRI, quantities in TQA (opening included)
// and out TQV, value in TVA (opening included), stock GIAC, average
// purchase price PMA.
struct LedgerTotals {
  double vri = 0, qri = 0, tqa = 0, tqv = 0, tva = 0, giac = 0, pma = 0;
};
double ledgerLifo(const LedgerTotals& t);
double ledgerFifo(const LedgerTotals& t);

}  // namespace kob::stock
