// The cash-flow menu entries: CTRLCASHFLOW ("Stampa di controllo", layout
// "cflow") and CASHFLOW ("Stampa cash-flow", layout "sflow"), over a period
// of the year asked on form "dadtadt" until Esc; the lines of every cash
// account go through the work table `cflow` (a temporary empty copy of
// `mov`), filled by PRINTCFLOW; TRASFCFLOW copies the current journal row
// into it.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/statements/cash_flow.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// The lines appended to the open `cflow`.
common::Outcome appendFlowLines(Runtime& rt, const std::vector<FlowLine>& lines);

// Every line of the open `cflow`, in record order.
std::vector<FlowLine> flowLinesOf(Runtime& rt);

void registerCashFlow(Runtime& rt);

}  // namespace kob::statements
