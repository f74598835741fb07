// SaveLock: what a write of journal documents holds while it runs, so that
// saves and deletions are serialised across workstations: the whole
// `semnet` table locked (when it is open) and the named semaphore of `mov`.
// Both are released when the object ends, whatever happened.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::journal {

class SaveLock {
 public:
  explicit SaveLock(Runtime& rt) : rt_(rt) {}
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Takes both; refused, with the reason in Italian, when one is not had.
  common::Outcome take();

 private:
  Runtime& rt_;
  dbf::WorkArea* semnet_ = nullptr;
  bool table_ = false;
  bool semaphore_ = false;
};

}  // namespace kob::journal
