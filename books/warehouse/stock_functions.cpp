// The adapters from Value arguments to the stock and lot functions.
#include "books/warehouse/stock_functions.h"

#include <algorithm>

#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/journal/form_fields.h"
#include "books/warehouse/lot_check_print.h"
#include "books/warehouse/lots.h"
#include "books/warehouse/stock.h"
#include "books/warehouse/warehouse_names.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::warehouse {
namespace {

// Returns argument i as text, or empty when it is absent or not text, so a missing code reaches
// the stock functions as an empty string.
std::string textArg(Args& a, int i) { return a.has(i) && a[i].isText() ? a[i].textCopy() : std::string(); }

// Both stock figures are returned as numbers of width 15 with 2 decimals.
Value fnCalcGiacenza(Runtime& rt, Args& a) { return Value::number(Stock::article(rt, textArg(a, 0)), 15, 2); }
Value fnCalcGiacenzaLotto(Runtime& rt, Args& a) {
  return Value::number(Stock::lot(rt, textArg(a, 0), textArg(a, 1)), 15, 2);
}
Value fnMaxCodB(Runtime& rt, Args& a) { return Value::text(Stock::nextDeliveryNumber(rt, textArg(a, 0))); }

// REBUILDLOTTI(recompute, print, single article, warehouse): the recompute
// when asked for, then the lot check print when asked for; true when the
// recompute went through.
Value fnRebuildLotti(Runtime& rt, Args& a) {
  // Only a trimmed "S" asks for the recompute; any other text, or no argument, skips it.
  const bool recompute = trimmed(textArg(a, 0)) == "S";
  // A refused recompute is told and returns false, so the check print never follows a failed
  // rebuild. Both the rebuild and the print take the single article from argument 2.
  if (recompute && !common::tell(rt, Lots::rebuild(rt, textArg(a, 2)))) return Value::logical(false);
  // The print runs only for a logical true in argument 1. Its outcome is told but does not change
  // the returned true.
  if (a.has(1) && a[1].isLogical() && a[1].asLogical()) common::tell(rt, LotCheckPrint::run(rt, textArg(a, 2), textArg(a, 3)));
  return Value::logical(true);
}

// KOB_NUOVOLOTTO: VALID of the new lot code.
Value fnNuovoLotto(Runtime& rt, Args&) {
  // Asks Lots for a reason to refuse renaming a lot of article LOTARTICOLO to the typed NewLot; a
  // non-text typed value is checked as empty. An empty reason means accepted.
  const std::string why = Lots::renameRefusal(rt, rt.service<Variables>().text("LOTARTICOLO"), journal::typedValue(rt, "NewLot").isText() ? journal::typedValue(rt, "NewLot").textCopy() : "");
  if (why.empty()) return Value::logical(true);
  forms::msgStop(rt, why);
  return Value::logical(false);
}

// RINOMINALOTTO (F8 of the lot form): the new code asked, the lot and its
// rows renamed, then the lot form saved and closed.
Value fnRinominaLotto(Runtime& rt, Args&) {
  const std::string article = journal::typedValue(rt, "lot->CODART").isText() ? journal::typedValue(rt, "lot->CODART").textCopy() : "";
  const std::string lot = journal::typedValue(rt, "lot->CODLOT").isText() ? journal::typedValue(rt, "lot->CODLOT").textCopy() : "";
  // NEWLOT and LOTARTICOLO are private only for the duration of this call, so the rinlot data
  // entry and its field functions can read and change them.
  PrivateScope scope(rt);
  scope.declare("NEWLOT", Value::text(padRight(lot, 15)));
  scope.declare("LOTARTICOLO", Value::text(article));
  // Leaving the form, or having no data entry function registered, returns false with nothing
  // renamed.
  if (!callLogicalIfRegistered(rt, forms::names::kDataEntry, {Value::text("rinlot")}, false)) return Value::logical(false);
  const std::string fresh = rt.service<Variables>().text("NEWLOT");
  if (!common::tell(rt, Lots::rename(rt, article, lot, fresh))) return Value::logical(false);
  // The lot form's field takes the new code, padded to 15 characters, and F10 is queued so the lot
  // form receives it next.
  journal::replaceTyped(rt, "lot->CODLOT", Value::text(padRight(fresh, 15)));
  rt.service<Console>().queue().push(key::kF10);
  // The result is false both after a refused rename and after a successful one.
  return Value::logical(false);
}

// KOB_CTRLMAGAZZINO: empty, or a warehouse number up to the company's.
Value fnCtrlMagazzino(Runtime& rt, Args&) {
  const Value typed = journal::typedValue(rt, "mNMagaz");
  const std::string n = trimmed(typed.isText() ? typed.asText() : "");
  if (n.empty()) return Value::logical(true);
  // The company's warehouse count is the first two characters of DESCR in code record A998. A
  // count parsed as below 1 still allows warehouse 1; for example, count " 3" accepts 1 to 3 and
  // refuses 0 and 4.
  const std::string count = common::codeRecordField(rt, "A998", "DESCR").value_or("").substr(0, 2);
  const double most = parseNumber(trimmed(count));
  const double asked = parseNumber(n);
  const bool ok = asked >= 1 && asked <= std::max(1.0, most);
  if (!ok) forms::msgStop(rt, "Numero di magazzino non previsto.");
  return Value::logical(ok);
}

// M_PRG136: the lot check of the "Controlli" menu.
Value fnMPrg136(Runtime& rt, Args&) {
  // When the tables cannot be opened, the function returns false, nothing runs and nothing is
  // closed.
  if (!data::netAprFile(rt, "semnet\xA7pdc\xA7""art\xA7*lot\xA7mrt\xA7mag\xA7tabe")) return Value::logical(false);
  // Lot management counts as enabled when character 1 of FILLER in A998 is S.
  if (common::codeRecordChar(rt, "A998", "FILLER", 1) != 'S') {
    forms::msgStop(rt, "Non \xE8 prevista la gestione dei lotti per\xA7l'azienda corrente");
  } else {
    // The ctrllot form starts with no recompute, a blank 6-character article and a blank
    // warehouse. It repeats until it is left, and the privates keep their values from one pass to
    // the next. Each confirmed pass calls REBUILDLOTTI with print set to true.
    PrivateScope scope(rt);
    scope.declare("MRICALCOLA", Value::text("N"));
    scope.declare("MSINGOLO", Value::text(std::string(6, ' ')));
    scope.declare("MNMAGAZ", Value::text("  "));
    Variables& v = rt.service<Variables>();
    while (callLogicalIfRegistered(rt, forms::names::kDataEntry, {Value::text("ctrllot")}, false))
      callIfRegistered(rt, names::kRebuildLotti, {v.value("MRICALCOLA"), Value::logical(true), v.value("MSINGOLO"), v.value("MNMAGAZ")});
  }
  // Every work area is closed on the way out, whether or not lot management is enabled.
  rt.service<dbf::WorkAreas>().closeAll();
  return Value::logical(true);
}

}  // namespace

void registerStockFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kCalcGiacenza, fnCalcGiacenza);
  f.add(names::kCalcGiacenzaLotto, fnCalcGiacenzaLotto);
  f.add(names::kMaxCodB, fnMaxCodB);
  f.add(names::kRebuildLotti, fnRebuildLotti);
  f.add("RINOMINALOTTO", fnRinominaLotto);
  f.add("KOB_NUOVOLOTTO", fnNuovoLotto);
  f.add("KOB_CTRLMAGAZZINO", fnCtrlMagazzino);
  f.add("M_PRG136", fnMPrg136);
  // The check print registers its own functions together with these.
  LotCheckPrint::registerFunctions(rt);
}

}  // namespace kob::warehouse
