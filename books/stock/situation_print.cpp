// What the stock situation layouts read besides the fields of `mrs`.
#include "books/stock/situation_print.h"

#include "books/stock/situation_figures.h"
#include "books/stock/stock_names.h"
#include "platform/core/error.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"

namespace kob::stock {
namespace {

// SITMAGVAL(name): the figure of the current `mrs` record.
Value fnSitMagVal(Runtime& rt, Args& a) {
  const std::string name = a.has(0) && a[0].isText() ? upperAscii(trimmed(a[0].asText())) : std::string();
  dbf::WorkArea* mrs = rt.service<dbf::WorkAreas>().find("mrs");
  if (!mrs) return rt.raise(makeError(eg::kNoAlias, 0, "KOB", "Situazione del magazzino non aperta", "SITMAGVAL"));
  std::optional<double> figure;
  if (!mrs->eof()) figure = situationFigure(situationLineOf(*mrs), name);
  else figure = situationFigure(SituationLine{}, name);
  if (!figure) return rt.raise(makeError(eg::kArg, 0, "KOB", "Dato della situazione sconosciuto: " + name, "SITMAGVAL"));
  return Value::number(*figure, 16, 2);
}

Value money(Cents c) { return Value::number(c.amount(), 16, 2); }

double numberArg(Args& a, int i) { return a.has(i) && a[i].isNumber() ? a[i].asNumber() : 0; }

// MAGPREZZO(value, quantity): the average unit price, to the cent; 0
// without quantity.
Value fnMagPrezzo(Runtime&, Args& a) {
  const double qty = roundHalfAway(numberArg(a, 1), 2);
  return money(qty == 0 ? Cents() : Cents::of(Cents::of(numberArg(a, 0)).amount() / qty));
}

// MAGRICARICO(price, cost): the markup of a price on a cost, in per cent to
// two decimals; 0 without cost.
Value fnMagRicarico(Runtime&, Args& a) {
  const Cents price = Cents::of(numberArg(a, 0)), cost = Cents::of(numberArg(a, 1));
  return Value::number(percentOf(price - cost, cost), 10, 2);
}

}  // namespace

void declareSituationTotals(Runtime& rt, PrivateScope& scope, dbf::WorkArea& mrs, const std::string& whileText) {
  SituationTotals t;
  for (mrs.goTop(); !mrs.eof(); mrs.skip(1)) {
    const Value holds = evaluate(rt, whileText);
    if (!holds.isLogical() || !holds.asLogical()) break;
    t.add(situationLineOf(mrs));
  }
  mrs.goTop();
  scope.declare("SMTOTINI", money(t.openValue));
  scope.declare("SMTOTACQ", money(t.inValue));
  scope.declare("SMTOTVEN", money(t.outValue));
  scope.declare("SMTOTFIN", money(t.closingValue));
  scope.declare("SMTOTUTI", money(t.profit));
  scope.declare("SMTOTMAR", Value::number(t.margin, 10, 2));
  scope.declare("SMTOTRIC", Value::number(t.markup, 10, 2));
}

void registerSituationPrint(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kSitMagVal, fnSitMagVal);
  f.add(names::kMagPrezzo, fnMagPrezzo);
  f.add(names::kMagRicarico, fnMagRicarico);
}

}  // namespace kob::stock
