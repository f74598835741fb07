// The F2 lists of the party and article forms. Each puts the chosen code
// into `_VAR`, queues Enter and returns false, so that the field takes the
// code and its check confirms it. After Ctrl+F2 (`_EXITKEY`) the party and
// article lists hold only the names that contain the typed text.
//
//   LKPANA(kind [, filter])  "Selezione conto" of the parties of a kind: by
//        code when there is no filter and the typed value is empty or a
//        number (sought as 6 digits), else by name
//   LKPPIVA([kind]), LKPCF([kind])  by VAT number (order 3) and by fiscal
//        code (order 4), from the typed value; they write the party code
//   LKPART([filter])   "Selezione articolo" over `art`, as LKPANA
//   LKPCOMUNI([filter]) "Selezione comune o stato estero" over `com`: by
//        code when the typed value is empty or a number, else by name
//   LKPPG(), LKPCOMIVA(), LKPTIPCON(), LKPTIPCAV()  the kinds of person
//        (TAB_PG), VAT-communication operations (TAB_CI), account kinds of
//        journal rows (TAB_TC) and of VAT rows (TAB_AV)
//   LKPDEST(customer, choose)  "Selezione destinatari": with `choose` the
//        code is written, else the chosen destination opens in "viddes"
//   CTRLDESTIN()   the destination field of the sales invoice header
//   DISPDESTIN()   the destination's name, seven columns after the field
#pragma once

#include <optional>
#include <string>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::masterdata {

bool lkpAna(Runtime& rt, const std::string& kind, const Value& filter);
bool lkpPiva(Runtime& rt, const std::string& kind, int order);
bool lkpArt(Runtime& rt, const Value& filter);
bool lkpComuni(Runtime& rt, const Value& filter);
// The municipalities list by name from `name`: the chosen code, nothing when
// left (the field untouched).
std::optional<std::string> pickMunicipality(Runtime& rt, const std::string& name);
bool lkpPg(Runtime& rt);
bool lkpComIva(Runtime& rt);
bool lkpTipCon(Runtime& rt);
bool lkpTipCav(Runtime& rt);
bool lkpDest(Runtime& rt, const std::string& customer, bool choose);
bool ctrlDestin(Runtime& rt);
bool dispDestin(Runtime& rt);

}  // namespace kob::masterdata
