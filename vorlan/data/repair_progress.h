// The repair of an index that a workstation left half-updated (it stopped in
// the middle of a write) is done by the next one that opens the table, and
// can take a while on a large table: it is shown in a progress window.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::data {

// From now on every index repair of rt's tables shows its progress window,
// opened at the first step and taken away when the repair has ended.
void showIndexRepairs(Runtime& rt);

}  // namespace kob::data
