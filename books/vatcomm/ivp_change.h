// The change of a stored settlement communication ("Modifica"): its module
// read into the private array VP (1 period, 2-14 amounts, 15 exceptional
// events, 16 method) and LTRIM, form "liquiva", and on confirmation the
// whole file rebuilt. The form's checks: IVPSIVA (VP[6] = VP[4] - VP[5]),
// IVPSVER (VP[14] from the balance and the other amounts, not for the
// fourth quarter) and LKPMETIVP (F2 on the method, lookup TAB_MI).
#pragma once

#include "books/vat/ivp_file.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::vatcomm {

// VP of a module, and the module of VP.
Value vpOf(const vat::IvpModule& m);
vat::IvpModule moduleOf(const Value& vp, bool quarter);
// The final amount VP[14] as IVPSVER computes it.
void recomputeFinal(Value& vp, bool quarter);

// F4 of the register on the current `liq` record.
void changeScreen(Runtime& rt);
void registerChangeFunctions(Runtime& rt);

}  // namespace kob::vatcomm
