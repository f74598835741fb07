// Re-linking customer payments to their open items: a payment row of a
// customer that refers to a document by number and date only (blank
// reference type) takes the type from the earliest-recorded row of the same
// customer that refers to the same number and date; the earliest such row
// being the blank one itself, it stays blank. The journal is opened
// exclusively and every change is written all-or-nothing; the tables are
// closed at the end.
#pragma once

#include <cstddef>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct RelinkOutcome : common::Outcome {
  size_t relinked = 0;  // payment rows given their type
};

// KOB_LINKPAGAM: the re-link, without questions.
RelinkOutcome relinkPayments(Runtime& rt);

// KOB_LINKPL: asks, re-links, and says how it went.
void relinkPaymentsScreen(Runtime& rt);

}  // namespace kob::ledgers
