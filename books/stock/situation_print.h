// The figures the stock layouts compute through the program rather than in
// their own expressions, so that money stays in cents: MAGPREZZO(value,
// quantity), an average unit price; MAGRICARICO(price, cost), a markup in
// per cent; and, for the situation layout ("sitmag"), SITMAGVAL(name), a
// figure of the current record's line (average prices, closing quantity
// and value, gross profit, margin and markup, as situation_figures.h
// computes them), and the totals of the print, added
// in cents over the records the print will cover and declared as privates
// of the caller's scope before the print starts:
//   SMTOTINI, SMTOTACQ, SMTOTVEN, SMTOTFIN  opening, purchase, sales and
//                                           closing values
//   SMTOTUTI, SMTOTMAR, SMTOTRIC            gross profit, margin%, markup%
#pragma once

#include <string>

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::stock {

// The totals of `mrs` from its first record while `whileText` holds; the
// table is left on its first record.
void declareSituationTotals(Runtime& rt, PrivateScope& scope, dbf::WorkArea& mrs, const std::string& whileText);

void registerSituationPrint(Runtime& rt);

}  // namespace kob::stock
