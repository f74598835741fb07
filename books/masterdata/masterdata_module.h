// Registers by name every function of the code lists and the chart of
// accounts: the menu entries (TABIVA, CAUSALI, TABPAG, TABCONTIANA, TABAUT,
// ANAGRUP, ANAMASTRI, ANACONTI, PRG414), the save and delete steps of their
// forms, and the look-ups and checks that other screens share.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::masterdata {

void registerMasterData(Runtime& rt);

}  // namespace kob::masterdata
