// SaveLock: what a write of journal documents holds while it runs, so that
// saves and deletions are serialised across workstations: the whole
// `semnet` table locked (when it is open) and the named semaphore of `mov`.
// Both are released when the object ends, whatever happened.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document_writer.h"

namespace kob::journal {

class SaveLock {
 public:
  explicit SaveLock(Runtime& rt) : rt_(rt) {}
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Takes both; refused, with the reason in Italian, when one is not had.
  // The table lock is tried for `options.lockSeconds`, then the user is
  // asked to retry or give up, unless `options.askOnLock` is off.
  common::Outcome take(const data::WriterOptions& options = {});

 private:
  Runtime& rt_;
  dbf::WorkArea* semnet_ = nullptr;
  bool table_ = false;
  bool semaphore_ = false;
};

}  // namespace kob::journal
