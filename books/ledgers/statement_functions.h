// The registration of the statements of account and the ledger by
// counterpart (menu Movimenti > Mastrini).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::ledgers {

void registerStatements(Runtime& rt);

}  // namespace kob::ledgers
