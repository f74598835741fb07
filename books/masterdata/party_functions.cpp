// The adapters by name of parties, articles, account fields, custom fields
// and attachments.
#include "books/masterdata/party_functions.h"

#include "books/masterdata/account_fields.h"
#include "books/masterdata/attachments.h"
#include "books/masterdata/custom_fields.h"
#include "books/masterdata/fiscal_code_data.h"
#include "books/masterdata/form_values.h"
#include "books/masterdata/masterdata_names.h"
#include "books/masterdata/name_search.h"
#include "books/masterdata/party_checks.h"
#include "books/masterdata/party_lookups.h"
#include "books/masterdata/party_municipality.h"
#include "books/masterdata/party_screens.h"
#include "platform/lang/runtime.h"

namespace kob::masterdata {
namespace {

// Each check and list below answers the form language with a logical value built from the C++
// function's bool, whatever that function is.
Value answer(bool b) { return Value::logical(b); }

// A non-text argument (a number, a logical, an empty value) reads as "", so a party check called
// without its kind gets "" and partyKind then falls back to TIPANA.
std::string argText(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

// Only a logical true counts as set; any other value, text included, reads as false.
bool argFlag(const Args& a, int i) { return a[i].isLogical() && a[i].asLogical(); }

// A number argument is truncated by the cast (2.9 gives 2); any other value gives `otherwise`, as
// the defaults 40, -1 and 0 used below.
int argNumber(const Args& a, int i, int otherwise) {
  return a[i].isNumber() ? static_cast<int>(a[i].asNumber()) : otherwise;
}

// Each lambda reads its arguments by position and hands them to the C++ function of the same name,
// turning its bool into a logical answer.
void registerParties(FunctionRegistry& f) {
  f.add("GESTANA", [](Runtime& rt, Args& a) { return answer(gestAna(rt, argText(a, 0))); });
  f.add("M_PRG423", [](Runtime& rt, Args&) { return answer(mPrg423(rt)); });
  f.add("SALVAALLCF", [](Runtime& rt, Args&) { return answer(salvaAllCf(rt)); });
  f.add("KOB_SALVAART", [](Runtime& rt, Args&) { return answer(salvaArt(rt)); });
  f.add("NOMOV", [](Runtime& rt, Args& a) { return answer(noMov(rt, argText(a, 0))); });
  // openRepresentative always runs, since it is the left operand; `&& false` then makes the answer
  // false whatever it returned.
  f.add("KOB_VIDRAP", [](Runtime& rt, Args& a) { return answer(openRepresentative(rt, argText(a, 0)) && false); });
  // An empty first argument goes through partyKind and becomes TIPANA; the second argument is
  // passed on untouched as the filter Value.
  f.add("LKPANA", [](Runtime& rt, Args& a) { return answer(lkpAna(rt, partyKind(rt, argText(a, 0)), a[1])); });
  // LKPPIVA and LKPCF share lkpPiva and differ only in the order: 3 lists by VAT number, 4 by
  // fiscal code.
  f.add("LKPPIVA", [](Runtime& rt, Args& a) { return answer(lkpPiva(rt, partyKind(rt, argText(a, 0)), 3)); });
  f.add("LKPCF", [](Runtime& rt, Args& a) { return answer(lkpPiva(rt, partyKind(rt, argText(a, 0)), 4)); });
  f.add("LKPART", [](Runtime& rt, Args& a) { return answer(lkpArt(rt, a[0])); });
  f.add("LKPCOMUNI", [](Runtime& rt, Args& a) { return answer(lkpComuni(rt, a[0])); });
  f.add("LKPPG", [](Runtime& rt, Args&) { return answer(lkpPg(rt)); });
  f.add("LKPCOMIVA", [](Runtime& rt, Args&) { return answer(lkpComIva(rt)); });
  f.add("KOB_CTRLCOM", [](Runtime& rt, Args&) { return answer(ctrlCom(rt)); });
  f.add("KOB_CTRLTIPPAG", [](Runtime& rt, Args&) { return answer(ctrlTipPag(rt)); });
  f.add("DISPCOM", [](Runtime& rt, Args&) { return answer(dispCom(rt)); });
  f.add("OKPIVA", [](Runtime& rt, Args& a) { return answer(okPiva(rt, argText(a, 0))); });
  f.add("KOB_PARTYVAT", [](Runtime& rt, Args& a) { return answer(partyVat(rt, argText(a, 0))); });
  f.add("_PREPIVA", [](Runtime& rt, Args&) { return answer(prePiva(rt)); });
  f.add("_PRECF", [](Runtime& rt, Args&) { return answer(preCf(rt)); });
  f.add("_OKCF", [](Runtime& rt, Args& a) { return answer(okCf(rt, argText(a, 0))); });
  f.add("CTRLDESTIN", [](Runtime& rt, Args&) { return answer(ctrlDestin(rt)); });
  f.add("DISPDESTIN", [](Runtime& rt, Args&) { return answer(dispDestin(rt)); });
  // The second argument decides what happens to the chosen destination: true writes its code into
  // the field, anything else opens it.
  f.add("LKPDEST", [](Runtime& rt, Args& a) { return answer(lkpDest(rt, argText(a, 0), argFlag(a, 1))); });
  // GETDATIFROMCF hands back getDatiFromCf's Value unchanged instead of a logical.
  f.add("GETDATIFROMCF", [](Runtime& rt, Args& a) { return getDatiFromCf(rt, argText(a, 0)); });
}

void registerAccountFields(FunctionRegistry& f) {
  // WHOARCPN needs no runtime and answers text rather than a logical.
  f.add("WHOARCPN", [](Runtime&, Args& a) { return Value::text(whoArcPn(argText(a, 0))); });
  f.add("TCTCONTO", [](Runtime& rt, Args& a) { return answer(tctConto(rt, argText(a, 0), argFlag(a, 1))); });
  // The third argument falls back to 40 when it is not a number; the second and fourth go through
  // as raw Values.
  f.add("TVCONTO", [](Runtime& rt, Args& a) { return answer(tvConto(rt, argText(a, 0), a[1], argNumber(a, 2, 40), a[3])); });
  f.add("TLKPCONTO", [](Runtime& rt, Args& a) { return answer(tlkpConto(rt, argText(a, 0))); });
  f.add(names::kTgstArcConto,
        [](Runtime& rt, Args& a) { return answer(tgstArcConto(rt, argText(a, 0), argText(a, 1))); });
  f.add(names::kGetSconto,
        [](Runtime& rt, Args& a) { return Value::text(getSconto(rt, argText(a, 0), argText(a, 1))); });
  f.add("TVSCONTO", [](Runtime& rt, Args& a) {
    // The two numeric arguments fall back to -1 and 40 when they are not numbers.
    return answer(tvSconto(rt, argText(a, 0), argText(a, 1), argNumber(a, 2, -1), argNumber(a, 3, 40)));
  });
  f.add("TLKPSC", [](Runtime& rt, Args& a) { return answer(tlkpSc(rt, argText(a, 0))); });
  f.add("OKSCONTO", [](Runtime& rt, Args&) { return answer(okSconto(rt)); });
  f.add("LKPTIPCON", [](Runtime& rt, Args&) { return answer(lkpTipCon(rt)); });
  f.add("LKPTIPCAV", [](Runtime& rt, Args&) { return answer(lkpTipCav(rt)); });
  f.add("CALLEDFROM", [](Runtime& rt, Args& a) { return answer(calledFrom(rt, argText(a, 0))); });
}

void registerCustomFields(FunctionRegistry& f) {
  f.add("PERSANA", [](Runtime& rt, Args& a) { return answer(persAna(rt, argText(a, 0))); });
  // PREPPAN and GETPAN read a flag and a number, the number falling back to 0.
  f.add("PREPPAN", [](Runtime& rt, Args& a) { return answer(prepPan(rt, argFlag(a, 0), argNumber(a, 1, 0))); });
  f.add("GETPERS", [](Runtime& rt, Args& a) { return answer(getPers(rt, argText(a, 0))); });
  f.add("GETPAN", [](Runtime& rt, Args& a) { return answer(getPan(rt, argFlag(a, 0), argNumber(a, 1, 0))); });
  f.add("_PREVAL", [](Runtime& rt, Args&) { return answer(preVal(rt)); });
  f.add("KOB_PANSTORE", [](Runtime& rt, Args&) { return answer(panStore(rt)); });
  // KOB_PANSHOW answers the text panShow returns, not a logical.
  f.add("KOB_PANSHOW", [](Runtime& rt, Args&) { return Value::text(panShow(rt)); });
  f.add("KOB_PANNOME", [](Runtime& rt, Args&) { return answer(panName(rt)); });
}

void registerAttachments(FunctionRegistry& f) {
  f.add("GETPDF", [](Runtime& rt, Args&) { return answer(getPdf(rt)); });
  f.add("KOB_SHOWFILE", [](Runtime& rt, Args& a) { return answer(showFile(rt, argText(a, 0))); });
  f.add(names::kPdfLink,
        [](Runtime& rt, Args& a) { return answer(pdfLink(rt, argText(a, 0), argText(a, 1), argText(a, 2))); });
  f.add(names::kKobVediAll, [](Runtime& rt, Args& a) {
    // The three text arguments are combined by attachmentKey into the single key that
    // viewAttachment opens.
    return answer(viewAttachment(rt, attachmentKey(argText(a, 0), argText(a, 1), argText(a, 2))));
  });
}

}  // namespace

// All groups go into the runtime's one FunctionRegistry; the name search is registered last and
// gets the runtime itself rather than the registry.
void registerPartyFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  registerParties(f);
  registerAccountFields(f);
  registerCustomFields(f);
  registerAttachments(f);
  registerNameSearch(rt);
}

}  // namespace kob::masterdata
