// The ledgers module: registers MASTRINO, VISDESCON, PROGMASTR, PRINTMASTR,
// MASTRCOMP, MARCAORFANI, MULTIMASTR and the menu entries of "Mastrini".
#pragma once

namespace kob {
class Runtime;
}

namespace kob::ledgers {

void registerLedgers(Runtime& rt);

}  // namespace kob::ledgers
