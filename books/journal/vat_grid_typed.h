// The VAT of the row being typed in the running grid, whichever edit table
// it shows (`tmov` of the VAT grid, `tmag` of the warehouse grid; the alias
// of its fields' source):
//   _PRIVA           before the VAT code: an empty code is proposed from the
//                    article (`art`) or the account (chart), and replaced
//                    by the party's own code when that is from 50 up
//   CLCIVA(lForced)  after the amount: the row's VAT from its code
//                    (VatGrid::clcIva); a code from 50 gives 0
//   SCORPORO()       Ctrl+Enter on the amount: the typed amount is gross
//   PSTIVAVE         the VAT column: 0 for a code from 50
//   _BYPIVA          the VAT column is typed only for codes below 50
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::journal {

// The edit table of the running form ("" when no form runs or its fields
// have no table).
std::string gridAlias(Runtime& rt);
// Codes from 50 are non-taxable treatments: no VAT.
bool nonTaxableCode(std::string_view code);
// The rate of a VAT code for the row's VAT: 0 for a non-taxable code.
double rowRate(Runtime& rt, std::string_view code);

// On the running grid; false when no grid runs.
bool gridClcIva(Runtime& rt, bool forced);
bool gridScorporo(Runtime& rt);
bool gridPstIvaVe(Runtime& rt);
bool gridBypIva(Runtime& rt);
bool gridPrIva(Runtime& rt);

}  // namespace kob::journal
