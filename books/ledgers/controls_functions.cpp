// The adapters from Value arguments to the journal's controls.
#include "books/ledgers/controls_functions.h"

#include "books/ledgers/cash_movements.h"
#include "books/ledgers/ledgers_names.h"
#include "books/common/outcome_box.h"
#include "books/ledgers/payment_relink.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {
namespace {

// KOB_LINKPAGAM: true when the re-link went through.
Value fnLinkPagam(Runtime& rt, Args&) { return Value::logical(common::tell(rt, relinkPayments(rt))); }

}  // namespace

void registerControls(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kLinkPagam, fnLinkPagam);
  f.add("KOB_LINKPL", [](Runtime& rt, Args&) {
    relinkPaymentsScreen(rt);
    return Value();
  });
  f.add("PRG136", [](Runtime& rt, Args&) {
    antiMoneyLaundering(rt);
    return Value();
  });
}

}  // namespace kob::ledgers
