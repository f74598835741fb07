// The balance check on screen and on paper: QUADRA and PRG134.
#include "books/ledgers/balance_check.h"

#include "books/ledgers/run_settings.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {
namespace {

}  // namespace

// Prints the balance check and runs its screen. balanceCheck turns the lines from
// balanceCheckLines into the private AREPORT array, declares the other private variables layout
// "quadra" reads, and prints; when no row lies in the range it shows a message instead.
// balanceCheckScreen opens the tables and runs the form "quadrpn" in a loop. Each time it checks
// `mov` and, for a company that keeps a warehouse, `mag`, with the same period and account. The
// private variables exist only while their scope does, so the print must happen inside it.
void balanceCheck(Runtime& rt, const BalanceCheckRequest& r) {
  const std::optional<std::vector<std::string>> lines = balanceCheckLines(rt, r);
  if (!lines) {
    forms::msgInfo(rt, "\xA7\xA7Non esistono movimenti relativi\xA7\xA7" "al periodo e/o relativi al conto selezionati\xA7\xA7");
    return;
  }
  std::vector<Value> values;
  for (const std::string& l : *lines) values.push_back(Value::text(l));
  PrivateScope scope(rt);
  scope.declare("AREPORT", Value::array(std::move(values)));
  scope.declare("NRIGA", Value::number(1));
  // Only the alias "mag" gets the warehouse title; every other alias gets the accounting title.
  scope.declare("CQUADRA", Value::text(r.alias == "mag" ? "DI MAGAZZINO" : "CONTABILE"));
  scope.declare("QDADATA", Value::date(r.from));
  scope.declare("QADATA", Value::date(r.to));
  // With a blank kind QCONTO is empty, so no account is shown.
  scope.declare("QCONTO", Value::text(trimmed(r.kind).empty() ? std::string() : r.kind + r.code));
  report::PrintRequest request;
  request.layout = "quadra";
  request.device = Value::text("*");
  request.message = "Controllo quadratura";
  (void)report::dataPrint(rt, request);
}

void balanceCheckScreen(Runtime& rt) {
  // Whether a warehouse is kept decides both which tables are opened and whether `mag` is checked
  // after `mov`.
  const bool warehouse = warehouseKept(rt);
  if (!data::netAprFile(rt, warehouse ? "semnet\xA7" "ana\xA7pdc\xA7mov\xA7" "art\xA7mag" : "semnet\xA7" "ana\xA7pdc\xA7mov"))
    return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  Value& from = scope.declare("DADATA", Value::date(yearBound(rt, false)));
  Value& to = scope.declare("ADATA", Value::date(yearBound(rt, true)));
  Value& kind = scope.declare("TIPCON", Value::text(" "));
  Value& code = scope.declare("CODCON", Value::text(std::string(6, ' ')));
  for (;;) {
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("quadrpn")});
    // The screen ends when the form is not registered, returns something that is not a logical, or
    // returns false.
    if (!done || !done->isLogical() || !done->asLogical()) return;
    BalanceCheckRequest r;
    r.from = from.asDate();
    r.to = to.asDate();
    r.kind = trimmed(kind.textCopy());
    // The code is kept only when a kind is given, padded to 6 as the account key needs.
    r.code = r.kind.empty() ? std::string() : padRight(code.textCopy(), 6);
    balanceCheck(rt, r);
    if (warehouse) {
      // The same request with alias `mag` checks the warehouse over the same period and account.
      r.alias = "mag";
      balanceCheck(rt, r);
    }
  }
}

}  // namespace kob::ledgers
