// The adapters by name of the code lists and the chart of accounts.
#include "books/masterdata/masterdata_module.h"

#include "books/masterdata/chart_accounts.h"
#include "books/masterdata/chart_names.h"
#include "books/masterdata/chart_pilot.h"
#include "books/masterdata/chart_screens.h"
#include "books/masterdata/codes_auto.h"
#include "books/masterdata/codes_banks.h"
#include "books/masterdata/codes_documents.h"
#include "books/masterdata/codes_edit.h"
#include "books/masterdata/codes_lookups.h"
#include "books/masterdata/codes_payments.h"
#include "books/masterdata/codes_screens.h"
#include "books/masterdata/codes_vat.h"
#include "books/masterdata/form_values.h"
#include "books/masterdata/masterdata_names.h"
#include "books/masterdata/party_functions.h"
#include "platform/core/number.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::masterdata {
namespace {

// Every check or step that returns bool reaches the expressions as a logical value.
Value yes(bool b) { return Value::logical(b); }

// An argument that is not text reads as "".
std::string text(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

// A number is truncated toward zero and a text is parsed first, so "4.7" gives 4. Any other value
// gives 0.
int number(const Args& a, int i) {
  if (a[i].isNumber()) return static_cast<int>(a[i].asNumber());
  return a[i].isText() ? static_cast<int>(parseNumber(a[i].asText())) : 0;
}

// The code argument of a helper, or `_VAR` when it is not given.
std::string codeArg(Runtime& rt, const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : varText(rt); }

// The four menu entries TABIVA, CAUSALI, TABPAG and TABCONTIANA run the same runCodeList and
// differ only in the table name. KOB_GETCAUT is the one entry here that returns text rather than a
// logical.
void registerCodeLists(FunctionRegistry& f) {
  f.add("TABIVA", [](Runtime& rt, Args&) { return yes(runCodeList(rt, "codiva")); });
  f.add("CAUSALI", [](Runtime& rt, Args&) { return yes(runCodeList(rt, "codcau")); });
  f.add("TABPAG", [](Runtime& rt, Args&) { return yes(runCodeList(rt, "codpag")); });
  f.add("TABCONTIANA", [](Runtime& rt, Args&) { return yes(runCodeList(rt, "codcan")); });
  f.add("TABAUT", [](Runtime& rt, Args&) { return yes(tabAut(rt)); });
  f.add("SALVALIQ", [](Runtime& rt, Args&) { return yes(salvaLiq(rt)); });
  f.add("SALVACAUS", [](Runtime& rt, Args&) { return yes(salvaCaus(rt)); });
  f.add("SALVAPAG", [](Runtime& rt, Args&) { return yes(salvaPag(rt)); });
  f.add("SALVACONTIANA", [](Runtime& rt, Args&) { return yes(salvaContiAna(rt)); });
  f.add("SAVEIBAN", [](Runtime& rt, Args&) { return yes(saveIban(rt)); });
  f.add("MEMCAUT", [](Runtime& rt, Args&) { return yes(memCaut(rt)); });
  f.add("KOB_GETCAUT", [](Runtime& rt, Args& a) { return Value::text(getCaut(rt, number(a, 0))); });
  f.add("KOB_CTRLCAUT", [](Runtime& rt, Args& a) { return yes(ctrlCaut(rt, number(a, 0))); });
  f.add("KOB_LKPCAUT", [](Runtime& rt, Args& a) { return yes(lkpCaut(rt, number(a, 0))); });
  f.add("KOB_CTRLMAGCAU", [](Runtime& rt, Args&) { return yes(ctrlMagCau(rt)); });
  f.add("KOB_CTRLCAUP", [](Runtime& rt, Args&) { return yes(ctrlCauP(rt)); });
  f.add("KOB_CTRLBANCA", [](Runtime& rt, Args&) { return yes(ctrlBanca(rt)); });
  f.add("KOB_DISPABI", [](Runtime& rt, Args&) { return yes(dispAbi(rt)); });
  // Registered through the shared name constant, so callers in other modules and this registration
  // cannot drift apart.
  f.add(names::kTestaCausale, [](Runtime& rt, Args& a) { return yes(testaCausale(rt, text(a, 0), text(a, 1))); });
}

// These look-ups and checks are used by screens outside the code lists. Those with a constant in
// masterdata_names are the ones called by name from other modules.
void registerSharedHelpers(FunctionRegistry& f) {
  // The second argument is handed on as a raw Value, not converted to text or number.
  f.add(names::kLkpTab, [](Runtime& rt, Args& a) { return yes(lkpTab(rt, text(a, 0), a[1])); });
  f.add("LKPIVA", [](Runtime& rt, Args&) { return yes(lkpIva(rt)); });
  f.add("PSTPIVA", [](Runtime& rt, Args&) { return yes(pstPiva(rt)); });
  f.add("CTRLALIVA", [](Runtime& rt, Args&) { return yes(ctrlAliva(rt)); });
  f.add(names::kWhatFlagIva, [](Runtime& rt, Args& a) { return Value::text(vatFlag(codeArg(rt, a, 0))); });
  f.add(names::kGetAliqIva, [](Runtime& rt, Args& a) { return Value::number(vatRate(rt, codeArg(rt, a, 0))); });
  f.add("NOMOVALIVA", [](Runtime& rt, Args&) { return yes(noMovAliva(rt)); });
  f.add("LKPCECF", [](Runtime& rt, Args&) { return yes(lkpCecf(rt)); });
  f.add("CTRLTABNATURA", [](Runtime& rt, Args&) { return yes(ctrlTabNatura(rt)); });
  f.add("LKPREGFISC", [](Runtime& rt, Args&) { return yes(lkpRegFisc(rt)); });
  f.add("CTRLTABREGFISC", [](Runtime& rt, Args&) { return yes(ctrlTabRegFisc(rt)); });
  f.add("LKPAUTOFT", [](Runtime& rt, Args&) { return yes(lkpAutoFt(rt)); });
  f.add("LKPTIPMAG", [](Runtime& rt, Args&) { return yes(lkpTipMag(rt)); });
  f.add("LKPPAGFEL", [](Runtime& rt, Args&) { return yes(lkpPagFel(rt)); });
  f.add("KOB_CTRLMODPAG", [](Runtime& rt, Args&) { return yes(ctrlModPag(rt)); });
  f.add("CTRLBIC", [](Runtime& rt, Args& a) { return yes(ctrlBic(rt, text(a, 0))); });
  // Without a text argument, PREBIC works on the FEL_IBAN variable instead of `_VAR`.
  f.add("PREBIC", [](Runtime& rt, Args& a) {
    return Value::text(preBic(rt, a[0].isText() ? a[0].textCopy() : rt.service<Variables>().text("FEL_IBAN")));
  });
}

void registerChart(FunctionRegistry& f) {
  f.add("ANAGRUP", [](Runtime& rt, Args&) { return yes(anaGrup(rt)); });
  f.add("ANAMASTRI", [](Runtime& rt, Args&) { return yes(anaMastri(rt)); });
  f.add("ANACONTI", [](Runtime& rt, Args&) { return yes(anaConti(rt)); });
  f.add("PRG414", [](Runtime& rt, Args&) { return yes(prg414(rt)); });
  // LKPGRUPPI and LKPMASTRI run the same lkpGruppi and differ only in the number passed.
  f.add("LKPGRUPPI", [](Runtime& rt, Args&) { return yes(lkpGruppi(rt, 2)); });
  f.add("LKPMASTRI", [](Runtime& rt, Args&) { return yes(lkpGruppi(rt, 4)); });
  f.add("LKPCONTI", [](Runtime& rt, Args& a) { return yes(lkpConti(rt, a[0])); });
  f.add("LKPPCS", [](Runtime& rt, Args&) { return yes(lkpPcs(rt)); });
  f.add("LKPGENYA", [](Runtime& rt, Args&) { return yes(lkpGenya(rt)); });
  f.add("LKPTIPGRU", [](Runtime& rt, Args&) { return yes(lkpTipGru(rt)); });
  f.add("LKPREFIN", [](Runtime& rt, Args&) { return yes(lkpRefin(rt)); });
  f.add("DISPTIPO", [](Runtime& rt, Args&) { return yes(dispTipo(rt)); });
  f.add("DISPREFIN", [](Runtime& rt, Args&) { return yes(dispRefin(rt)); });
  // PDCTIPO and PDCREFIN need no runtime; they only turn a code into its name.
  f.add("PDCTIPO", [](Runtime&, Args& a) { return Value::text(accountTypeName(number(a, 0))); });
  f.add("PDCREFIN", [](Runtime&, Args& a) { return Value::text(statementClassName(text(a, 0))); });
  f.add("NOFIGLI", [](Runtime& rt, Args&) { return yes(noFigli(rt)); });
  f.add("KOB_NOREFCONTO", [](Runtime& rt, Args&) { return yes(noRefConto(rt)); });
  f.add("KOB_CTRLPDCCOD", [](Runtime& rt, Args& a) { return yes(ctrlPdcCod(rt, number(a, 0))); });
  f.add("KOB_NOMEPDC", [](Runtime& rt, Args& a) { return Value::text(chartName(rt, text(a, 0))); });
  f.add("KOB_SALVAPDC", [](Runtime& rt, Args& a) { return yes(salvaPdc(rt, number(a, 0))); });
  f.add("KOB_CTRLCONTO", [](Runtime& rt, Args&) { return yes(ctrlConto(rt)); });
  f.add("KOB_CTRLPCS", [](Runtime& rt, Args&) { return yes(ctrlPcs(rt)); });
  f.add("KOB_CTRLGENYA", [](Runtime& rt, Args&) { return yes(ctrlGenya(rt)); });
}

}  // namespace

// The three local groups are registered first. Code editing and the party functions then register
// through the runtime themselves.
void registerMasterData(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  registerCodeLists(f);
  registerSharedHelpers(f);
  registerChart(f);
  registerCodeEditFunctions(rt);
  registerPartyFunctions(rt);
}

}  // namespace kob::masterdata
