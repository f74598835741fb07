// The adapters from Value arguments to the deletion module's functions.
#include "books/deletion/deletion_module.h"

#include "books/deletion/deletion_names.h"
#include "books/deletion/deletion_screen.h"
#include "books/deletion/register_files.h"

namespace kob::deletion {
namespace {

// Each adapter ignores its arguments and returns the function's bool result as a logical Value.
Value fnDelMvPn(Runtime& rt, Args&) { return Value::logical(DeletionScreen::run(rt)); }
Value fnRisuscitaXml(Runtime& rt, Args&) { return Value::logical(RegisterFiles::restoreInvoice(rt)); }
Value fnRisuscitaBoe(Runtime& rt, Args&) { return Value::logical(RegisterFiles::restoreOrder(rt)); }

}  // namespace

// Registers three function names; the second comes from names::kRisuscitaXml.
void registerDeletion(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("DELMVPN", fnDelMvPn);
  f.add(names::kRisuscitaXml, fnRisuscitaXml);
  f.add("RISUSCITABOE", fnRisuscitaBoe);
}

}  // namespace kob::deletion
