// The steps of one update of a shared table, in the order they reach the
// files, and a hook that sees each step as it is done. The hook lets tests
// stop a process at an exact step (as a power cut or a kill would); the
// program leaves it unset.
#pragma once

namespace kob::dbf {

enum class UpdateStep {
  MemoWritten,        // a memo went to its new blocks; the record does not point to them yet
  IntentWritten,      // what is about to change is in the journal beside the index
  RecordWritten,      // the record is in the table file; its keys are not in the index yet
  IndexPageWritten,   // one run of the changed index pages is in the index file
  BeforeMarkCleared,  // every changed page is in the index file; the mark is still set
};

using UpdateStepHook = void (*)(UpdateStep);

// Installs the hook (null removes it); process-wide.
void setUpdateStepHook(UpdateStepHook hook);
// Tells the hook that a step is done.
void updateStepDone(UpdateStep step);

}  // namespace kob::dbf
