// The maintenance screens of the fixed assets.
#include "books/assets/asset_screens.h"

#include <string>

#include "books/assets/asset_data.h"
#include "books/assets/form_access.h"
#include "books/common/code_record.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/master/master_forms.h"
#include "vorlan/users/user_login.h"

namespace kob::assets {

namespace {

constexpr int kTablesRight = 2;
constexpr const char* kDefinitive =
    "Ammortamento dell'esercizio in corso\nreso definitivo.\n\nNon sar\xE0 possibile modificare i cespiti";

// The driver over `codeForm` on the table `alias` (order 1), ADEF declared.
void runAssetMaster(Runtime& rt, const char* tables, const char* alias, const char* codeForm) {
  if (!data::netAprFile(rt, tables)) return;
  PrivateScope scope(rt);
  const bool definitive = definitiveYear(rt);
  scope.declare("ADEF", Value::logical(definitive));
  if (definitive) forms::msgInfo(rt, kDefinitive);
  auto& areas = rt.service<dbf::WorkAreas>();
  if (dbf::WorkArea* a = areas.find(alias)) {
    areas.select(a->number());
    a->setOrder(1);
  }
  master::runMasterMaintenance(rt, codeForm);
}

// A code list of the assets; `assets`: the assets opened too, for the
// deletion that must know whether one uses the code.
void runCodeList(Runtime& rt, const char* codeForm, bool assets) {
  if (!users::okUte(rt, kTablesRight)) return;
  runAssetMaster(rt, assets ? "semnet\xA7tabe\xA7pdc\xA7" "csp" : "semnet\xA7tabe\xA7pdc", "tabe", codeForm);
}

Value fnAnaCesp(Runtime& rt, Args&) {
  runAssetMaster(rt, "semnet\xA7tabe\xA7" "all\xA7sfa\xA7mov\xA7" "com\xA7" "ana\xA7pdc\xA7" "csp", "csp", "inpcsp");
  return Value();
}

Value fnDisCesp(Runtime& rt, Args&) {
  runAssetMaster(rt, "semnet\xA7tabe\xA7" "ana\xA7pdc\xA7sfa\xA7" "csp", "csp", "inpdis");
  return Value();
}

// KOB_CTRLCODTAB(kind): the code being typed exists in the code table.
Value fnCtrlCodTab(Runtime& rt, Args& a) {
  const std::string kind = a[0].isText() ? a[0].textCopy() : std::string();
  const std::string code = rt.service<Variables>().text("_VAR");
  const bool found = common::codeRecordField(rt, kind + padRight(code, 3), "DESCR").has_value();
  if (!found) forms::msgStop(rt, "Codice " + trimmed(code) + " non presente in tabella.");
  return Value::logical(found);
}

// KOB_SALVACODTAB(): the text of a code-table record saved with its key
// (and its FILLER when the form shows it whole).
Value fnSalvaCodTab(Runtime& rt, Args&) {
  dbf::WorkArea* tabe = data::openArea(rt, "tabe");
  if (!tabe) return Value::logical(false);
  const std::string code = rt.service<Variables>().text("COD");
  tabe->put(tabe->fieldPos("TIPO") - 1, Value::text(code.substr(0, 1)));
  tabe->put(tabe->fieldPos("CODICE") - 1, Value::text(code.size() > 1 ? code.substr(1) : std::string()));
  tabe->put(tabe->fieldPos("DESCR") - 1, Value::text(fieldString(rt, "tabe->descr")));
  // A form showing FILLER whole (the custodian of a location) saves it too.
  if (const Value filler = fieldValue(rt, "tabe->filler"); filler.isText())
    tabe->put(tabe->fieldPos("FILLER") - 1, filler);
  return Value::logical(true);
}

}  // namespace

void registerAssetScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("KOB_ANACESP", fnAnaCesp);
  f.add("KOB_DISCESP", fnDisCesp);
  f.add("KOB_CATAMM", [](Runtime& rt, Args&) {
    runCodeList(rt, "codcat", true);
    return Value();
  });
  f.add("KOB_DESSTD", [](Runtime& rt, Args&) {
    runCodeList(rt, "coddes", false);
    return Value();
  });
  f.add("KOB_CONSEGN", [](Runtime& rt, Args&) {
    runCodeList(rt, "codcns", true);
    return Value();
  });
  f.add("KOB_CTRLCODTAB", fnCtrlCodTab);
  f.add("KOB_SALVACODTAB", fnSalvaCodTab);
}

}  // namespace kob::assets
