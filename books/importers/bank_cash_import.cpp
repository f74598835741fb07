// The screens of the bank statement and cash journal imports.
#include "books/importers/bank_cash_import.h"

#include "books/importers/bank_cash_plan.h"
#include "books/importers/import_access.h"
#include "books/importers/import_screen.h"
#include "books/importers/importers_names.h"
#include "books/journal/document_types.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::importers {

namespace {

constexpr const char* kTables = "semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana";

// The privates `names` with their defaults through the form; their values
// after F10, nothing after Esc.
std::optional<std::vector<std::string>> askForm(Runtime& rt, const char* form,
                                                const std::vector<std::pair<const char*, std::string>>& names) {
  std::optional<forms::FormSpec> spec = rt.service<forms::FormCatalog>().find(rt, form);
  if (!spec) return std::nullopt;
  PrivateScope scope(rt);
  for (const auto& [name, value] : names) scope.declare(name, Value::text(value));
  if (!forms::dataEntry(rt, *spec)) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& [name, value] : names) out.push_back(rt.service<Variables>().text(name));
  return out;
}

// The start every importer of the two shares: the right, the file, the
// tables, the file read. Nothing when the import ends there (told).
std::optional<SourceFile> startImport(Runtime& rt, const ImportContext& ctx, std::string_view extension) {
  if (!tellRefusal(rt, checkImportAccess(ctx, ""))) return std::nullopt;
  const std::optional<std::string> path = chooseImportFile(rt, extension);
  if (!path || !data::netAprFile(rt, kTables)) return std::nullopt;
  Result<SourceFile> read = readSourceFile(rt, *path, ReadMode::StopAtBlankLine);
  if (!tellRefusal(rt, read)) return std::nullopt;
  return std::move(read.value);
}

void bankStatement(Runtime& rt) {
  const ImportContext ctx = sessionContext(rt);
  const std::optional<SourceFile> file = startImport(rt, ctx, "txt");
  if (!file) return;
  const std::string blank(6, ' ');
  auto chosen = askForm(rt, "ibank", {{"CAUBANC", "P "}, {"CODBANC", blank}, {"SOSPESI", blank}});
  if (!chosen) return;
  const BankChoice choice{padRight((*chosen)[0], 2), trimmed((*chosen)[1]), trimmed((*chosen)[2])};
  runImport(rt, ctx, [&] { return planBankStatement(ctx, *file, choice, tableLookups(rt)); });
}

void cashJournal(Runtime& rt) {
  const ImportContext ctx = sessionContext(rt);
  const std::optional<SourceFile> file = startImport(rt, ctx, "txt");
  if (!file) return;
  auto chosen = askForm(rt, "getcass", {{"CASSA", journal::DocumentTypes::autoAccount(rt, "001", false)}});
  if (!chosen) return;
  const std::string cash = trimmed((*chosen)[0]);
  runImport(rt, ctx, [&] { return planCashJournal(ctx, *file, cash, tableLookups(rt)); });
}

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

void registerBankCashImport(Runtime& rt) {
  auto& f = rt.functions();
  f.add(names::kGetPs, fnGetPs);
  f.add(names::kGetPn, fnGetPn);
}

}  // namespace kob::importers
