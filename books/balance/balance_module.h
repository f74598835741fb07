// The trial balance module: registers SITUAZIONECONTABILE, PROGSEQ,
// AGGRIEPCF and the menu entries of "Situazione".
#pragma once

namespace kob {
class Runtime;
}

namespace kob::balance {

void registerBalance(Runtime& rt);

}  // namespace kob::balance
