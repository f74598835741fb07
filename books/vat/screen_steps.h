// Steps the VAT module's screens share: the current year and one pass of a
// form.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::vat {

// The year of the session (CODAN), this year when not set.
int sessionYear(Runtime& rt);
// DATAENTRY of `form`: true when confirmed, false on Esc.
bool formEntered(Runtime& rt, const char* form);

}  // namespace kob::vat
