// CALCBIL, CALCBIL2 and CALCBIL3: called by a balance-sheet layout at every
// printed account line, they add the line's net debit and credit into the
// private totals and clear the per-account accumulators; they return "".
//
// The privates read and written (numbers; arrays of five for the columns):
//   TIPOCONTO   the account type of the line ("1".."4");
//   NDARE, NAVERE           the line's accumulated debit and credit;
//   DARESP, AVERESP, DAREPP, AVEREPP, QUADRA   the section totals;
//   TDAREMA, TAVEREMA, TDARE, TAVERE           ledger and grand totals;
//   CALCBIL2: NCDARE, NCAVERE and the same totals prefixed by C;
//   CALCBIL3: ADARE5, AAVERE5 (the line per column), ATDAREMA5,
//     ATAVEREMA5, ATDARE5, ATAVERE5 (ledger and grand totals per column),
//     NRIGADA, NRIGAAV (the line over the five columns), NTOTDA, NTOTAV.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::statements {

void registerLayoutTotals(Runtime& rt);

}  // namespace kob::statements
