// The lot check print: stock rows by article and lot.
#include "books/warehouse/lot_check_print.h"

#include "books/common/journal_row.h"
#include "books/warehouse/mag_orders.h"
#include "books/warehouse/stock.h"
#include "books/warehouse/warehouse_types.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/report/report_functions.h"

namespace kob::warehouse {
namespace {

using F = common::MovField;

// Whether the row of `mag` counts in the stock of its lot (a counting
// class, a type of the general warehouse type) and is of `warehouse`
// (blank: any).
bool takenRow(Runtime& rt, dbf::WorkArea& mag, const std::string& warehouse) {
  // An EOF position and rows of any kind other than "M" never qualify.
  if (mag.eof() || mag.text(F::kKind) != "M") return false;
  const std::string cls = mag.text(F::kClass);
  // A row with a blank class is not taken.
  if (cls.empty() || !countsInStock(cls[0])) return false;
  // A blank warehouse matches any warehouse. Otherwise both sides are compared as two-character
  // padded codes.
  if (!trimmed(warehouse).empty() && mag.text("NMAGAZ") != padRight(trimmed(warehouse), 2)) return false;
  return WarehouseTypes(rt).of(mag.text(F::kType)).general();
}

// A missing or non-text argument gives a blank warehouse, which means any warehouse.
std::string warehouseArg(Args& a) { return a.has(0) && a[0].isText() ? a[0].textCopy() : std::string(); }

Value fnRigaLotto(Runtime& rt, Args& a) {
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  return Value::logical(mag && takenRow(rt, *mag, warehouseArg(a)));
}

Value fnQtaLotto(Runtime& rt, Args&) {
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  if (!mag || mag->eof()) return Value::number(0, 12, 2);
  const std::string cls = mag->text(F::kClass);
  // A blank class is passed as a space, and `signedQuantity` gives the sign from class, debit and
  // credit.
  const double q = signedQuantity(cls.empty() ? ' ' : cls[0], Cents::of(mag->number(F::kDebit)),
                                  Cents::of(mag->number(F::kCredit)), mag->number("QUANT"));
  return Value::number(q, 12, 2);
}

}  // namespace

common::Outcome LotCheckPrint::run(Runtime& rt, const std::string& article, const std::string& warehouse) {
  // The visit holds `mag`'s position, which is restored when `run` returns.
  data::TableVisit keep(rt, "mag");
  dbf::WorkArea* mag = keep.area();
  if (!mag) return common::Outcome::refused("Archivio di magazzino non aperto.");
  const bool single = !trimmed(article).empty();
  // The article code is padded to the six characters of the code field, so the seek and the
  // `within` test compare equal widths.
  const std::string code = padRight(trimmed(article), 6);
  mag->setOrder(mag_order::kByLot);
  if (single) (void)mag->seek(Value::text(code), true, false);
  else mag->goTop();
  auto within = [&] { return !mag->eof() && (!single || mag->text(F::kCode) == code); };
  while (within() && !takenRow(rt, *mag, warehouse)) mag->skip(1);
  if (!within()) return common::Outcome::refused(kNoLotRows, common::kWarningTitle);
  PrivateScope scope(rt);
  scope.declare("MLOTART", Value::text(code));
  scope.declare("MLOTMAG", Value::text(trimmed(warehouse)));
  // The layout evaluates WCOND as its while condition and FCOND as its filter. FCOND calls
  // KOB_RIGALOTTO with the chosen warehouse.
  scope.declare("WCOND", Value::text(single ? "mag->codice == MLOTART" : ".t."));
  scope.declare("FCOND", Value::text("Kob_RigaLotto(MLOTMAG)"));
  // `mag` is selected so the layout reads its rows.
  rt.service<dbf::WorkAreas>().select(mag->number());
  report::PrintRequest request;
  request.layout = "ctrllot";
  request.device = Value::text("*");
  request.message = "Stampa quadratura lotti";
  (void)report::dataPrint(rt, request);
  return common::Outcome::done();
}

void LotCheckPrint::registerFunctions(Runtime& rt) {
  rt.functions().add("KOB_RIGALOTTO", fnRigaLotto);
  rt.functions().add("KOB_QTALOTTO", fnQtaLotto);
}

}  // namespace kob::warehouse
