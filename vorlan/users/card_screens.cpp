// The code form of the user card and its look-up.
#include "vorlan/users/card_screens.h"

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/picklist/picklist_table.h"
#include "vorlan/master/master_code.h"
#include "vorlan/master/master_forms.h"
#include "vorlan/users/card_fields.h"
#include "vorlan/users/user_card.h"
#include "vorlan/users/user_card_lent.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::users {

std::string supervisorCardKeys(Runtime& rt) {
  // The entries are separated by the 0xA7 byte; each pairs a key with the call it runs.
  std::string keys = "-9|Memo_Anag(\"SaveUte()\")\xA7-2|Dele_Anag(\"\")";
  // The copy entry is added only when a module has set copyUser.
  if (rt.service<UserCardLent>().copyUser) keys += "\xA7-5#Copia su azienda|CopyUte()";
  return keys;
}

bool anagUser(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // When the open fails, the function returns false before any private is declared.
  if (!data::netAprFile(rt, "semnet\xA7tabe")) return false;
  if (dbf::WorkArea* tabe = areas.find("tabe")) areas.select(tabe->number());
  // The privates last only as long as this scope, that is, while the maintenance runs.
  PrivateScope scope(rt);
  scope.declare("SUPVIS", Value::logical(supervising(rt)));
  scope.declare("TASTIUTE", Value::text(supervisorCardKeys(rt)));
  master::runMasterMaintenance(rt, "codute");
  // Closes every work area, not only those opened here.
  areas.closeAll();
  return true;
}

bool uteAut(Runtime& rt) {
  master::CodeCheck check;
  check.type = "N";
  // The "$" prefix makes the typed code a user record's CODICE.
  check.accept = true;
  check.codeField = "tabe->codice";
  check.prefix = "$";
  if (!master::checkCode(rt, check)) return false;
  const std::string code = trimmed(rt.service<Variables>().text("_VAR"));
  // A code that is not exactly 3 characters after trimming is refused.
  if (code.size() != 3) return false;
  const std::string& me = rt.service<UserState>().code();
  // User "005" may open only "005", with SUPVIS any code but "999", and the supervisor any code.
  return me == kSupervisorCode || code == me || (supVis(rt) && code != kAdminCode);
}

bool lkpUte(Runtime& rt) {
  forms::TablePickSpec list;
  list.table = Value::text("tabe");
  list.order = Value::number(1);
  list.line = Value::text("\"  \"+SubStr(tabe->filler,1,1)+\"  \"+tabe->codice+\"  \"+Left(tabe->descr,20)");
  // The list starts at the "$" key of the typed code, and the scope keeps it to "$" records.
  list.start = Value::text("$" + trimmed(rt.service<Variables>().text("_VAR")));
  list.scopeTop = list.scopeBottom = Value::text("$");
  forms::PickOptions opts;
  opts.top = 9;
  opts.rows = 10;
  opts.header = "Flag Cod. Username";
  opts.footer = "Flag: * = Attivo  N = Sospeso";
  if (!forms::TablePickList(rt, list, opts).run()) return false;
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return false;
  // After the pick, tabe stands on the chosen record, whose CODICE goes into _VAR.
  const Value code = tabe->get(tabe->fieldPos("CODICE") - 1);
  rt.service<Variables>().assign("_VAR", code);
  rt.service<Console>().queue().push(key::kEnter);
  // Always false, even after a pick; the queued Enter confirms the field.
  return false;
}

}  // namespace kob::users
