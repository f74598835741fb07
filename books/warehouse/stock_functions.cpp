// The adapters from Value arguments to the stock and lot functions.
#include "books/warehouse/stock_functions.h"

#include "books/common/outcome_box.h"
#include "books/warehouse/lots.h"
#include "books/warehouse/stock.h"
#include "books/warehouse/warehouse_names.h"
#include "platform/core/text.h"

namespace kob::warehouse {
namespace {

std::string textArg(Args& a, int i) { return a.has(i) && a[i].isText() ? a[i].textCopy() : std::string(); }

Value fnCalcGiacenza(Runtime& rt, Args& a) { return Value::number(Stock::article(rt, textArg(a, 0)), 15, 2); }
Value fnCalcGiacenzaLotto(Runtime& rt, Args& a) {
  return Value::number(Stock::lot(rt, textArg(a, 0), textArg(a, 1)), 15, 2);
}
Value fnMaxCodB(Runtime& rt, Args& a) { return Value::text(Stock::nextDeliveryNumber(rt, textArg(a, 0))); }

// REBUILDLOTTI(recompute, print, single article, warehouse): the recompute
// when asked for; true when it went through.
Value fnRebuildLotti(Runtime& rt, Args& a) {
  const bool recompute = trimmed(textArg(a, 0)) == "S";
  if (!recompute) return Value::logical(true);
  return Value::logical(common::tell(rt, Lots::rebuild(rt, textArg(a, 2))));
}

}  // namespace

void registerStockFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kCalcGiacenza, fnCalcGiacenza);
  f.add(names::kCalcGiacenzaLotto, fnCalcGiacenzaLotto);
  f.add(names::kMaxCodB, fnMaxCodB);
  f.add(names::kRebuildLotti, fnRebuildLotti);
}

}  // namespace kob::warehouse
