// The column functions of the journal grid "rigmov" over `tmov`:
// TCTTCONTO (kind; SETHIDDENGETS), _TBYPSC (sub-account), OKPROTANA and
// LKPPROTANA (analytic protocol), _TDASEGNO (side: the balancing side and
// amount proposed on a new row), _FLAGPART (the mark of rows that refer to
// a document), TDISTOTPN (the totals line), TDELRIGPN (F3), LINEUP, LINEDNP,
// POSTDESP, RIGAOK, RIGEMPTY, STOPLINE, TDOPPIA (Alt+Z), GETCPARTE (F6, form
// "getcprt": the counterpart stored as "G" + the 6-digit account).
// Also the grid's helpers: KOB_LATER (a function of a later module by name,
// or the Italian notice that it is not available yet) and the account check
// and name of a row (KOB_TCTCONTO, KOB_TVCONTO), which hand over to the
// shared account-field functions TCTCONTO and TVCONTO when registered.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::journal {

void registerGridColumns(Runtime& rt);

}  // namespace kob::journal
