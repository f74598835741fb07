// Form "copyaz", the check list "Copia archivi" and the copy.
#include "books/archives/copy_screen.h"

#include <filesystem>

#include "books/archives/check_list.h"
#include "books/archives/company_copy.h"
#include "books/archives/new_year_start.h"
#include "books/archives/target_company.h"
#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/company/company_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::archives {

namespace {

constexpr const char* kTitle = "COPIA AZIENDA";

CompanyPlace placeOf(Runtime& rt, const char* drive, const char* year, const char* name, const char* code) {
  // The root is normalized and the company name is upper-cased.
  return {common::DataPaths::normalize(formText(rt, drive)), formText(rt, year), upperAscii(formText(rt, name)), formText(rt, code)};
}

bool overwriteAllowed(Runtime& rt, const CompanyPlace& to) {
  // A destination that does not exist needs no question. An existing one needs two Yes answers,
  // and either No stops the copy.
  if (!std::filesystem::is_directory(companyFolder(to))) return true;
  return forms::msgNoYes(rt, "La ditta destinazione esiste,\nsi desidera realmente sovrascrivere\ngli archivi selezionati?") &&
         forms::msgNoYes(rt, "L'operazione canceller\xE0\ndefinitivamente gli archivi esistenti!!!\nSi conferma la cancellazione definitiva?",
                         "ULTIMO AVVISO");
}

// The check list; nothing on Esc.
std::optional<std::vector<CopyGroup>> chooseGroups(Runtime& rt, bool warehouse) {
  std::vector<CopyGroup> groups = copyGroups(warehouse);
  std::vector<std::string> labels;
  std::vector<bool> ticks;
  for (const CopyGroup& g : groups) {
    labels.push_back(g.label);
    ticks.push_back(g.ticked);
  }
  if (!chooseTicks(rt, "Selezione archivi|Copia archivi", labels, ticks)) return std::nullopt;
  // The ticks are copied back by index, then the tied groups are applied.
  for (size_t i = 0; i < groups.size(); ++i) groups[i].ticked = ticks[i];
  return tiedGroups(groups);
}

bool warehouseCompany(Runtime& rt) {
  // False when the function is not registered.
  return callLogicalIfRegistered(rt, company::names::kSettaFlagMaga, {}, false);
}

bool copyAz(Runtime& rt) {
  const CompanyPlace from = placeOf(rt, "SDRIVE", "SANNO", "SDESAZ", "SAZIE");
  const CompanyPlace to = placeOf(rt, "DDRIVE", "DANNO", "DDESAZ", "DAZIE");
  // Same root, year and code would copy files onto themselves.
  if (from.root == to.root && from.year == to.year && from.code == to.code) {
    forms::msgStop(rt, "Copia impossibile:\nI nomi dei file di origine \ne di destinazione coincidono", "ERRORE");
    return true;
  }
  if (!std::filesystem::is_directory(companyFolder(from))) {
    forms::msgStop(rt, "Cartella dell'azienda sorgente inesistente:\n" + companyFolder(from), "ERRORE");
    return false;
  }
  // A busy destination or a refused overwrite ends the copy without touching any file.
  if (!companyFree(rt, to) || !overwriteAllowed(rt, to)) return true;
  auto groups = chooseGroups(rt, warehouseCompany(rt));
  if (!groups) return true;
  // Element 0 is "Tabelle", the first of copyGroups.
  const bool tables = (*groups)[0].ticked;
  // All areas are closed before any file is replaced.
  rt.service<dbf::WorkAreas>().closeAll();
  // When the tables group is copied, kLoggaUtente is called with " " before the copy and with "*"
  // after it.
  if (tables) callIfRegistered(rt, company::names::kLoggaUtente, {Value::text(" ")});
  CopyResult r = copyTables(*groups, {companyFolder(from), from.year, from.code}, {companyFolder(to), to.year, to.code});
  // A new year is started only after a successful copy into another year. If it fails, its outcome
  // replaces the copy's, while the copy counts are kept.
  if (!r.failed && from.year != to.year) {
    const common::Outcome fresh = startNewYear(rt.service<files::FileSystem>(), companyFolder(to), to.code);
    if (!fresh.ok()) static_cast<common::Outcome&>(r) = fresh;
  }
  if (tables) callIfRegistered(rt, company::names::kLoggaUtente, {Value::text("*")});
  common::tell(rt, r);
  return true;
}

Value fnCopyAz(Runtime& rt, Args&) {
  // Both form checks must pass, and an unregistered check counts as passed.
  if (!callLogicalIfRegistered(rt, forms::names::kAllValid, {}, true)) return Value::logical(false);
  if (!callLogicalIfRegistered(rt, forms::names::kSaveGets, {}, true)) return Value::logical(false);
  return Value::logical(copyAz(rt));
}

Value fnCopiaAz(Runtime& rt, Args&) {
  // Both permission checks must fail for the screen to be refused.
  if (!users::okUte(rt, 6, false) && !users::okUte(rt, 15)) return Value::logical(false);
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "copyaz");
  if (!form) return Value::logical(false);
  // The root is padded to the field's width.
  const std::string root = padAtLeast(common::DataPaths(rt).root(), common::kRootWidth);
  const std::string year = formText(rt, "CODAN");
  PrivateScope scope(rt);
  // "S" is the source and "D" the destination. The source starts with the current CODAZ, the
  // destination with three blanks, and both names with eight blanks.
  for (const char* side : {"S", "D"}) {
    const std::string s(side);
    scope.declare(s + "DRIVE", Value::text(root));
    scope.declare(s + "ANNO", Value::text(year));
    scope.declare(s + "AZIE", Value::text(s == "S" ? formText(rt, "CODAZ") : "   "));
    scope.declare(s + "DESAZ", Value::text(std::string(8, ' ')));
  }
  forms::dataEntry(rt, *form);
  // Every area is closed once the form ends.
  rt.service<dbf::WorkAreas>().closeAll();
  return Value::logical(true);
}

}  // namespace

void registerCopyScreen(Runtime& rt) {
  auto& f = rt.functions();
  // COPIAAZ and PRG5131 both open the screen, and COPYAZ runs the copy from it.
  f.add("COPIAAZ", fnCopiaAz);
  f.add("PRG5131", fnCopiaAz);
  f.add("COPYAZ", fnCopyAz);
}

}  // namespace kob::archives
