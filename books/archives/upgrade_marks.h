// The marks of the upgrade steps that ran: one record of the code table per
// step (kind "#", code "S" and the step's two digits, DESCR the step's
// version), written by the same all-or-nothing write as the step's change
// where the change is rows, right after it where the change is files. A step
// whose mark is there does nothing again, whatever the folder's version
// record says.
//
// A step that rewrites rows by what they hold (a swap, an insertion) first
// keeps the values it will write in a pending file beside the tables: killed
// half-way, the next run writes those same values again (never the change
// applied twice), with the mark, and removes the file.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "books/common/outcome.h"
#include "vorlan/data/document.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

// Whether step n's mark is in the open code table `tabe`.
bool stepRecorded(Runtime& rt, int n);
// The mark of step n appended to `doc` (for `tabe`).
void addStepMark(data::Document& doc, int n);
// The mark of step n written on its own.
common::Outcome recordStep(Runtime& rt, int n);

// The values a step keeps before it writes: record number -> the field's new text.
using PendingValues = std::map<uint32_t, std::string>;
// The pending values of step n left by a run that did not finish (`out`
// empty when none); refused when they are there but cannot be read.
common::Outcome pendingValues(Runtime& rt, int n, std::optional<PendingValues>& out);
common::Outcome keepPendingValues(Runtime& rt, int n, const PendingValues& values);
common::Outcome dropPendingValues(Runtime& rt, int n);

// For the tests of a step killed half-way: the number of rows after which
// the step's write ends the process ("KOB_TEST_UPGRADE_KILL_AFTER"), -1 when unset.
int killAfterRowsForTests();

}  // namespace kob::archives
