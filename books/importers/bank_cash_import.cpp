// The screens of the bank statement and cash journal imports.
#include "books/importers/bank_cash_import.h"

#include "books/importers/bank_cash_plan.h"
#include "books/importers/import_screen.h"
#include "books/importers/importers_names.h"
#include "books/journal/document_types.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"

namespace kob::importers {

namespace {

// The tables both imports need, handed to startImport as one string.
constexpr const char* kTables = "semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana";

// A cancelled file choice or form returns before any planning. The form's three answers arrive in
// the order asked, and the causal is padded back to two characters.
void bankStatement(Runtime& rt) {
  const ImportContext ctx = sessionContext(rt);
  const std::optional<SourceFile> file = startImport(rt, ctx, "", "txt", kTables);
  if (!file) return;
  const std::string blank(6, ' ');
  auto chosen = askForm(rt, "ibank", {{"CAUBANC", "P "}, {"CODBANC", blank}, {"SOSPESI", blank}});
  if (!chosen) return;
  const BankChoice choice{padRight((*chosen)[0], 2), trimmed((*chosen)[1]), trimmed((*chosen)[2])};
  runImport(rt, ctx, [&] { return planBankStatement(ctx, *file, choice, tableLookups(rt)); });
}

void cashJournal(Runtime& rt) {
  const ImportContext ctx = sessionContext(rt);
  const std::optional<SourceFile> file = startImport(rt, ctx, "", "txt", kTables);
  if (!file) return;
  // The cash account offered is the automatic account "001".
  auto chosen = askForm(rt, "getcass", {{"CASSA", journal::DocumentTypes::autoAccount(rt, "001", false)}});
  if (!chosen) return;
  const std::string cash = trimmed((*chosen)[0]);
  runImport(rt, ctx, [&] { return planCashJournal(ctx, *file, cash, tableLookups(rt)); });
}

// Every work area is closed after the screen, even when it returned early.
Value fnGetPs(Runtime& rt, Args&) {
  bankStatement(rt);
  rt.service<dbf::WorkAreas>().closeAll();
  return Value::nil();
}

Value fnGetPn(Runtime& rt, Args&) {
  cashJournal(rt);
  rt.service<dbf::WorkAreas>().closeAll();
  return Value::nil();
}

}  // namespace

// Both importers are reachable only by these names.
void registerBankCashImport(Runtime& rt) {
  auto& f = rt.functions();
  f.add(names::kGetPs, fnGetPs);
  f.add(names::kGetPn, fnGetPn);
}

}  // namespace kob::importers
