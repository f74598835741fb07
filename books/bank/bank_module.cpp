// The adapters from Value arguments to the bank module's functions.
#include "books/bank/bank_module.h"

#include "books/bank/bank_names.h"
#include "books/bank/riba_records.h"
#include "books/bank/riba_schedule.h"
#include "books/bank/riba_screens.h"
#include "books/bank/statement_import.h"
#include "books/bank/statement_screens.h"
#include "books/common/outcome_box.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::bank {
namespace {

Value fnFormattaM(Runtime& rt, Args& a) {
  const int length = a.has(2) ? static_cast<int>(a[2].asNumber()) : 16;
  const bool zeroFill = !a.has(3) || !a[3].isLogical() || a[3].asLogical();
  std::optional<std::string> out = formatField(a[0], trimmed(a[1].asText()), length, zeroFill);
  if (!out) {
    forms::msgStop(rt, kUnknownKind, common::kErrorTitle);
    return Value::text("");
  }
  return Value::text(*out);
}

// The rows of the current statement (`ecd`) from the workbook it keeps;
// the opening balance of the final message from the argument.
Value fnGeneraRigheEc(Runtime& rt, Args& a) {
  dbf::WorkArea* ecd = data::openArea(rt, "ecd");
  if (!ecd) return Value::number(-1);
  const std::string bytes(ecd->value("DOCUMENTO").asText());
  const StatementImport r =
      StatementImporter::run(rt, ecd->text("CODICE"), bytes, Cents::of(a.has(0) ? a[0].asNumber() : 0.0));
  if (!r.ok()) {
    common::tell(rt, r);
    return Value::number(-1);
  }
  if (r.count > 0) forms::msgInfo(rt, StatementImporter::importedText(rt, r));
  return Value::number(r.count);
}

}  // namespace

void registerBank(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kFormattaM, fnFormattaM);
  f.add(names::kGeneraRigheEc, fnGeneraRigheEc);
  registerRibaScreens(rt);
  registerRibaSchedule(rt);
  registerStatementScreens(rt);
  registerStatementGrid(rt);
}

}  // namespace kob::bank
