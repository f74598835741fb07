// The financial statements: registers the balance sheets (BILANCIO and the
// menu entries of "Bilancio d'esercizio"), their totals for the layouts and
// the evaluation of the reclassification schemes.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::statements {

void registerStatements(Runtime& rt);

}  // namespace kob::statements
