// Form "trasfaz" and the migration.
#include "books/archives/migration_screen.h"

#include <filesystem>

#include "books/archives/chart_migration.h"
#include "books/archives/company_copy.h"
#include "books/archives/target_company.h"
#include "books/common/data_paths.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_presence.h"

namespace kob::archives {

namespace {

// The year is preset to the current one, and the code and name to blanks of 3 and 8 characters.
// The destination is always under the current data root.
std::optional<CompanyPlace> askDestination(Runtime& rt) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "trasfaz");
  if (!form) return std::nullopt;
  PrivateScope scope(rt);
  scope.declare("DANNO", Value::text(formText(rt, "CODAN")));
  scope.declare("DAZIE", Value::text("   "));
  scope.declare("DDESAZ", Value::text(std::string(8, ' ')));
  if (!forms::dataEntry(rt, *form)) return std::nullopt;
  return CompanyPlace{common::DataPaths(rt).root(), formText(rt, "DANNO"), formText(rt, "DDESAZ"), formText(rt, "DAZIE")};
}

bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  // The error_code overload never throws; a destination that does not exist yet simply counts as a
  // different folder.
  return std::filesystem::equivalent(a, b, ec);
}

bool overwriteAllowed(Runtime& rt, const MigrationRequest& req) {
  // Migrating a company onto its own folder replaces nothing foreign, so no question is asked.
  if (sameFolder(req.destFolder, req.sourceFolder)) return true;
  bool any = false;
  // The question is shown only if at least one migrated file already exists in the destination.
  for (const std::string& n : migratedFiles(req.destCode)) any = any || !fileInFolder(req.destFolder, n).empty();
  return !any || forms::msgNoYes(rt, "Gli archivi di tabelle, anagrafiche e movimenti\ndell'azienda destinazione esistono:\n"
                                     "si desidera realmente sostituirli?");
}

Value fnPrg564(Runtime& rt, Args&) {
  if (!users::okUte(rt, 10) || !users::iAmAlone(rt)) return Value::nil();
  std::optional<CompanyPlace> to = askDestination(rt);
  rt.service<dbf::WorkAreas>().closeAll();
  if (!to) return Value::nil();
  std::string source = common::DataPaths(rt).current();
  while (source.size() > 1 && source.back() == '/') source.pop_back();
  const MigrationRequest req{source, formText(rt, "CODAZ"), companyFolder(*to), to->code};
  if (!overwriteAllowed(rt, req)) return Value::nil();
  MigrationResult r;
  {
    forms::WaitWindow w(rt, "\xA7\xA7" "Attendere prego\xA7\xA7" "elaborazione in corso...\xA7\xA7");
    r = migrateChart(rt, req);
  }
  for (const std::string& warning : r.warnings) forms::msgExclamation(rt, warning);
  if (r.ok())
    forms::msgInfo(rt, r.message);
  else
    forms::msgStop(rt, r.message);
  // The areas are closed again, since the migration may have opened tables of its own.
  rt.service<dbf::WorkAreas>().closeAll();
  return Value::nil();
}

}  // namespace

void registerMigrationScreen(Runtime& rt) { rt.functions().add("PRG564", fnPrg564); }

}  // namespace kob::archives
