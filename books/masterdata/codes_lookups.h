// The F2 lists of the code lists and the checks against the fixed lookup
// tables. Each list puts the chosen code into `_VAR`, queues Enter and
// returns false, so that the field takes the code and its check confirms it.
//
//   LKPTAB(kind [, filter])  "Selezione da tabella" ("Cod - Descrizione") over
//                            the records of one kind: by code when the typed
//                            value is a number and no filter is given, else
//                            by description; the filter is an expression of
//                            the calling form, never text a user typed
//   LKPCECF()        TAB_AI "Selezione natura IVA" (5 characters)
//   CTRLTABNATURA()  blank or a code of TAB_AI
//   LKPREGFISC()     TAB_RF "Selezione regime fiscale" (4 characters)
//   CTRLTABREGFISC() blank or a code of TAB_RF
//   LKPAUTOFT()      TAB_TA "Tipo autofattura" (1 character)
//   LKPTIPMAG()      TAB_TM "Selezione tipo magazzino" (1 character)
//   LKPPAGFEL()      TAB_MP "Selezione modalità di pagamento" (4 characters)
//   CTRLMODPAG()     blank or a payment method of TAB_MP (every row)
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::masterdata {

bool lkpTab(Runtime& rt, const std::string& kind, const Value& filter);
bool lkpCecf(Runtime& rt);
bool lkpRegFisc(Runtime& rt);
bool lkpAutoFt(Runtime& rt);
bool lkpTipMag(Runtime& rt);
bool lkpPagFel(Runtime& rt);

// Whether `value` (blanks ignored at the right) is blank or, padded to the
// table's code width, begins a row of the lookup table: a whole code, never
// a part of one. The table missing counts as refusal.
bool blankOrInLookup(Runtime& rt, std::string_view table, std::string_view value, size_t width);
bool ctrlTabNatura(Runtime& rt);
bool ctrlTabRegFisc(Runtime& rt);
bool ctrlModPag(Runtime& rt);

}  // namespace kob::masterdata
