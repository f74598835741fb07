// The registration of the journal lists' functions by name: the drill-down
// (EDITADOC, EDITAANA), the keys of a running list (CELLACTION, BRWSKIP,
// FUNZIO, DOACTION), the menu of active keys (VRL_CONTEXTMENU) and the
// pick list of print layouts (LKPLAYOUT).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::ledgers {

void registerListFunctions(Runtime& rt);

}  // namespace kob::ledgers
