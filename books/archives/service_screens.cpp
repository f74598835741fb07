// The rebuild of the tables, the forced update check and the importers by name.
#include "books/archives/service_screens.h"

#include "books/archives/check_list.h"
#include "books/importers/importers_names.h"
#include "books/company/company_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/program_exit.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_presence.h"
#include "vorlan/users/users_names.h"

namespace kob::archives {

namespace {

// Ticks the user's choice into `rows`; false on Esc.
bool chooseRows(Runtime& rt, std::vector<RebuildRow>& rows) {
  // Labels and ticks are copied out for chooseTicks and written back by position only on
  // confirmation, so Esc leaves `rows` unchanged.
  std::vector<std::string> labels;
  std::vector<bool> ticks;
  for (const RebuildRow& r : rows) {
    labels.push_back(r.label);
    ticks.push_back(r.ticked);
  }
  if (!chooseTicks(rt, "Selezione archivi|Ricostruzione archivi", labels, ticks)) return false;
  for (size_t i = 0; i < rows.size(); ++i) rows[i].ticked = ticks[i];
  return true;
}

// Rebuilds the ticked tables; the names of those that failed.
std::string rebuildTicked(Runtime& rt, const std::vector<RebuildRow>& rows) {
  // All work areas are closed before and after each rebuild, so every table is rebuilt with
  // nothing open. A failure adds "\n" and the label, or the table name for rows without a label.
  std::string failed;
  auto& areas = rt.service<dbf::WorkAreas>();
  for (const RebuildRow& r : rows) {
    if (!r.ticked) continue;
    areas.closeAll();
    if (!data::rebuildTable(rt, r.table)) failed += "\n" + (r.label.empty() ? r.table : r.label);
    areas.closeAll();
  }
  return failed;
}

Value fnPrg53(Runtime& rt, Args&) {
  // Needs right 10 and nobody else at work; otherwise it returns without a message. The warehouse
  // rows are added only when kSettaFlagMaga is registered and returns true.
  if (!users::okUte(rt, 10) || !users::iAmAlone(rt)) return Value::nil();
  if (!forms::msgNoYes(rt, "\xA7" "Confermi l'esecuzione della\xA7ricostruzione degli archivi?\xA7")) return Value::nil();
  std::vector<RebuildRow> rows = rebuildRows(callLogicalIfRegistered(rt, company::names::kSettaFlagMaga, {}, false));
  if (!chooseRows(rt, rows)) return Value::nil();
  std::string failed;
  {
    forms::WaitWindow w(rt, "\xA7\xA7" "Attendere prego\xA7\xA7" "ricostruzione archivi in corso...\xA7\xA7");
    failed = rebuildTicked(rt, rows);
  }
  // Temporary files matching "_tmp_*.*" are erased after the rebuild, whether or not any table
  // failed, and only when cTmpPath is set.
  const std::string temporary = data::appMember(rt, "cTmpPath");
  if (!temporary.empty()) rt.service<files::FileSystem>().eraseMatching(temporary, "_tmp_*.*");
  if (!failed.empty()) forms::msgStop(rt, "Ricostruzione non riuscita per:" + failed);
  return Value::nil();
}

Value fnPrg54(Runtime& rt, Args&) {
  // Does nothing unless the update test is registered and returns true. Then it logs a blank user
  // and ends the program with code 0.
  if (!callLogicalIfRegistered(rt, users::names::kTestForUpdate, {Value::text("KOB"), Value::logical(true)}, false))
    return Value::nil();
  callIfRegistered(rt, company::names::kLoggaUtente, {Value::text(" ")});
  throw ProgramExit(0);
}

Value fnPrg562(Runtime& rt, Args&) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "prgext");
  if (!form) return Value::nil();
  std::string typed;
  {
    // NOMEPRG is declared as 8 blanks for the form and read before the private scope ends. The
    // typed name must be on the startable list and registered as a function before it is called.
    PrivateScope scope(rt);
    scope.declare("NOMEPRG", Value::text(std::string(8, ' ')));
    if (!forms::dataEntry(rt, *form)) return Value::nil();
    typed = trimmed(rt.service<Variables>().text("NOMEPRG"));
  }
  const std::string name = importerNamed(typed);
  if (name.empty())
    forms::msgStop(rt, "Programma " + typed + " non previsto tra i recuperi di archivi esterni.");
  else if (!rt.functions().contains(name))
    forms::msgStop(rt, "Recupero " + name + ": funzione non ancora disponibile.");
  else
    callIfRegistered(rt, name);
  rt.service<dbf::WorkAreas>().closeAll();
  return Value::nil();
}

}  // namespace

std::vector<RebuildRow> rebuildRows(bool warehouse) {
  // The warehouse rows follow the fixed ones. "ecr" and "ecc" always come last with empty labels,
  // so a failure names them by table.
  std::vector<RebuildRow> rows = {
      {"Tabelle", "tabe"}, {"Causali", "cau"}, {"Piano dei conti", "pdc"}, {"Anagrafiche cli./for.", "ana"},
      {"Movimenti", "mov"}, {"Progressivi", "prg"}, {"Riclassificazioni", "rcl"}, {"IVA Annuale", "iva"},
      {"Intermediari", "studio"}, {"Deleghe F24", "f24"}, {"File allegati", "all"}, {"Cespiti", "csp"},
      {"Ammortamenti", "sfa"}, {"Fatture elettroniche", "fel"}, {"Ordini e bolle elettronici", "boe"},
      {"Comunicazioni periodiche IVA", "liq"}, {"Nota integrativa", "nix"}, {"Dati importazione e/c", "ecd"},
      {"Campi personalizzati", "pan"}, {"Comuni e stati esteri", "com", false}, {"Codici ABI-CAB", "abi", false}};
  if (warehouse)
    for (const auto& [label, table] : {std::pair{"Articoli", "art"}, {"Movimenti di magazzino", "mag"}, {"Lotti", "lot"},
                                       {"Dati commerciali", "afa"}, {"Causali magazzino", "cam"}, {"Dati di trasporto", "trs"}})
      rows.push_back({label, table});
  rows.push_back({"", "ecr"});
  rows.push_back({"", "ecc"});
  return rows;
}

std::string importerNamed(const std::string& typed) {
  // Blanks around the name and ASCII case are ignored. The list's own spelling is returned, or ""
  // when no entry matches.
  const std::string wanted = upperAscii(trimmed(typed));
  for (std::string_view name : importers::names::kStartable)
    if (name == wanted) return std::string(name);
  return {};
}

// Registers PRG53 (rebuild), PRG54 (update check) and PRG562 (importer by name) under these names.
void registerServiceScreens(Runtime& rt) {
  auto& f = rt.functions();
  f.add("PRG53", fnPrg53);
  f.add("PRG54", fnPrg54);
  f.add("PRG562", fnPrg562);
}

}  // namespace kob::archives
