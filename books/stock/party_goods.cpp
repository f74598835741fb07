// The goods a customer or supplier moved.
#include "books/stock/party_goods.h"

#include "books/common/outcome_box.h"
#include "books/stock/stock_names.h"
#include "books/stock/warehouse_ledger.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/report/report_functions.h"

namespace kob::stock {
namespace {

constexpr int kByPartyDate = 8;  // clifor + date, the article rows
// A blank code takes every party whose clifor starts with the kind letter; a code takes that party
// only.
constexpr const char* kPartyWalk = "iif(Empty(CodCF), Left(mag->clifor, 1) == TipCF, mag->clifor == TipCF + CodCF)";

// A variable of blanks counts as not given.
bool given(Runtime& rt, const char* name) { return !trimmed(rt.service<Variables>().text(name)).empty(); }

std::string filterText(Runtime& rt) {
  // Article rows are always required. Each given selection adds a condition that names its
  // variable, so the value is read when the text runs.
  std::string f = "mag->contip == 'M'";
  if (given(rt, "SOTCON")) f += " .and. mag->sconto == SotCon";
  if (given(rt, "NMAG")) f += " .and. mag->nmagaz == NMag";
  if (given(rt, "TIPMAG")) f += " .and. mag->caus + ',' $ TipiMag";
  if (given(rt, "CODART")) f += " .and. mag->codice == CodArt";
  if (given(rt, "TIPMOV")) f += " .and. mag->caus == TipMov";
  return f;
}

// One confirmation of the form: the first row that passes both texts, and
// the print from there.
void printGoods(Runtime& rt) {
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  if (!mag) return;
  const std::string type = trimmed(rt.service<Variables>().text("TIPMAG"));
  // TIPIMAG must be set before the filter naming TipiMag is evaluated.
  rt.service<Variables>().assign("TIPIMAG", Value::text(WarehouseLedger::typesOf(rt, type)));
  const std::string filter = filterText(rt);
  rt.service<Variables>().assign("WCOND", Value::text(kPartyWalk));
  rt.service<Variables>().assign("FCOND", Value::text(filter));
  mag->setOrder(kByPartyDate);
  const std::string code = trimmed(rt.service<Variables>().text("CODCF"));
  // With a code, the key is the kind and the code padded to 6, e.g. "C" and "123   "; without one,
  // it is the kind letter alone, reaching the kind's first row.
  mag->seek(Value::text(rt.service<Variables>().text("TIPCF") + (code.empty() ? "" : padRight(code, 6))), true, false);
  while (!mag->eof() && WarehouseLedger::holds(rt, kPartyWalk) && !WarehouseLedger::holds(rt, filter)) mag->skip(1);
  if (mag->eof() || !WarehouseLedger::holds(rt, kPartyWalk)) return;
  rt.service<dbf::WorkAreas>().select(mag->number());
  report::PrintRequest request;
  // Warehouse type "D" prints "mastrcd"; any other type, blank included, prints "mastrfc".
  request.layout = type == "D" ? "mastrcd" : "mastrfc";
  request.device = Value::text("*");
  request.message = "   Partitari     ";
  if (report::dataPrint(rt, request) != 0) common::tell(rt, common::Outcome::refused("Stampa non eseguita."));
}

void partyGoods(Runtime& rt, const std::string& kind) {
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "art\xA7" "afa\xA7" "ana\xA7" "com\xA7mag")) return;
  PrivateScope scope(rt);
  scope.declare("TIPCF", Value::text(kind));
  scope.declare("CODCF", Value::text(std::string(6, ' ')));
  scope.declare("SOTCON", Value::text(std::string(6, ' ')));
  scope.declare("NMAG", Value::text("  "));
  scope.declare("TIPMAG", Value::text(" "));
  scope.declare("CODART", Value::text(std::string(6, ' ')));
  scope.declare("TIPMOV", Value::text("  "));
  scope.declare("TIPIMAG", Value::text(""));
  scope.declare("WCOND", Value::text(""));
  scope.declare("FCOND", Value::text(""));
  while (true) {
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("mastrcd")});
    // The loop ends on Esc or when DATAENTRY is not registered or returns a non-logical value.
    if (!done || !done->isLogical() || !done->asLogical()) return;
    printGoods(rt);
  }
}

Value fnMagArt(Runtime& rt, Args& a) {
  // The kind is the first character of the trimmed argument, e.g. " F" gives "F"; a blank text
  // gives " ", and a missing or non-text argument gives "C".
  partyGoods(rt, a.has(0) && a[0].isText() ? padRight(trimmed(a[0].asText()), 1).substr(0, 1) : "C");
  return Value();
}
Value fnPrg122(Runtime& rt, Args&) {
  partyGoods(rt, "F");
  return Value();
}
Value fnPrg123(Runtime& rt, Args&) {
  partyGoods(rt, "C");
  return Value();
}

}  // namespace

void registerPartyGoods(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kMagArt, fnMagArt);
  f.add(names::kGoodsOfSupplier, fnPrg122);
  f.add(names::kGoodsOfCustomer, fnPrg123);
}

}  // namespace kob::stock
