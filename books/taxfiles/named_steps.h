// The registrations of the steps called by name: the multi-purpose
// communication's collection and records (mp_functions.cpp) and the records
// written to an open file (record_writers.cpp).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::taxfiles {

void registerMultiPurposeSteps(Runtime& rt);
void registerRecordWriters(Runtime& rt);

}  // namespace kob::taxfiles
