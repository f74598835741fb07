// The column functions of the journal grid "rigmov" over `tmov`:
// TCTTCONTO (kind; SETHIDDENGETS), _TBYPSC (sub-account), OKPROTANA and
// LKPPROTANA (analytic protocol), _TDASEGNO (side: the balancing side and
// amount proposed on a new row), _FLAGPART (the mark of rows that refer to
// a document), TDISTOTPN (the totals line), TDELRIGPN (F3), LINEUP, LINEDNP,
// POSTDESP (also on the description of the grid "rigmovm" over `tmag`),
// RIGAOK, RIGEMPTY, STOPLINE, TDOPPIA (Alt+Z), GETCPARTE (F6, form
// "getcprt": the counterpart stored as "G" + the 6-digit account).
// Also the grid's helpers: KOB_LATER (a function of a later module by name,
// or the Italian notice that it is not available yet) and KOB_RIGALIBERA
// (an empty row left with a moving key, or the grid left with F3, needs no
// account check). The account fields themselves use the shared TCTCONTO,
// TVCONTO, TLKPCONTO, TGSTARCCONTO, OKSCONTO and TLKPSC by name.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::journal {

void registerGridColumns(Runtime& rt);

}  // namespace kob::journal
