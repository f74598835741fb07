// The withholding module: registers by name the functions of the
// withholding form and of withholding payments, and for the invoice
// editor VRITEN (the form over its variables), KOB_RIGARIT (the row B of
// its variables as {field, value} pairs) and KOB_LEGGIRIT (its variables
// from a stored row B).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::withholding {

void registerWithholding(Runtime& rt);

}  // namespace kob::withholding
