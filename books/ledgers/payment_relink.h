// Re-linking customer payments to their open items: a payment row of a
// customer that refers to a document by number and date only (blank
// reference type) takes the type from the earliest-recorded row of the same
// customer that refers to the same number and date; the earliest such row
// being the blank one itself, it stays blank. The journal is held in
// exclusive use from the reading to the writing, so no other workstation
// changes it in between; the rows are rewritten from their stored records
// in one posting through the journal's gateway, which refuses a frozen
// month or a closed year; the tables are closed at the end.
#pragma once

#include <cstddef>

#include "books/common/outcome.h"
#include "books/journal/journal_gateway.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct RelinkOutcome : common::Outcome {
  size_t relinked = 0;  // payment rows given their type
};

// The re-link worked out over the open journal: per document, its payment
// rows with the type each takes (the head row named as read).
struct RelinkPlan {
  journal::Posting posting;
  size_t relinked = 0;
};
RelinkPlan planRelink(dbf::WorkArea& mov);
// The plan posted, all or nothing.
RelinkOutcome writeRelink(Runtime& rt, RelinkPlan& plan);

// KOB_LINKPAGAM: the re-link, without questions.
RelinkOutcome relinkPayments(Runtime& rt);

// KOB_LINKPL: asks, re-links, and says how it went.
void relinkPaymentsScreen(Runtime& rt);

}  // namespace kob::ledgers
