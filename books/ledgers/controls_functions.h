// The registration of the journal's controls and lists of the ledgers
// module (menus Movimenti > Controlli and Stampe).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::ledgers {

void registerControls(Runtime& rt);

}  // namespace kob::ledgers
