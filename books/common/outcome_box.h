// The screen side of an Outcome: what a writer returned shown to the user
// in a message box, by the screen function that called it.
#pragma once

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::common {

// A failure not yet told in a stop box, the note of a success in an
// information box, under the outcome's heading; nothing else. Returns
// whether the outcome is ok.
bool tell(Runtime& rt, const Outcome& outcome);

// The screen's Confirm: the question in a Yes/No box, Yes focused.
Confirm askYesNo(Runtime& rt);

}  // namespace kob::common
