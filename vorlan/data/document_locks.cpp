// The locks of one document write, in a fixed order, and their release.
#include "vorlan/data/document_locks.h"

#include <algorithm>

#include "platform/dbf/work_areas.h"
#include "vorlan/data/lock_wait.h"

namespace kob::data {

bool DocumentLocks::take(std::vector<DocumentLockNeed> needs, std::string& refused) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  // Without network mode nothing is locked and every need counts as met.
  if (!areas.network()) return true;
  // Sorting by file path gives every writer the same table order; each std::set already yields its
  // records in ascending order.
  std::sort(needs.begin(), needs.end(), [](const DocumentLockNeed& a, const DocumentLockNeed& b) {
    return a.area->table().path() < b.area->table().path();
  });
  for (const DocumentLockNeed& need : needs) {
    dbf::Table& table = need.area->table();
    if (!table.shared()) continue;
    if (need.whole) {
      // A table already file-locked is not locked again and is not recorded in taken_, so
      // release() leaves it held.
      if (!table.fileLocked() && !takeOne(*need.area, 0, refused)) return false;
      continue;
    }
    for (uint32_t r : need.records)
      if (!table.isLocked(r) && !takeOne(*need.area, r, refused)) return false;
  }
  return true;
}

bool DocumentLocks::takeOne(dbf::WorkArea& area, uint32_t recno, std::string& refused) {
  dbf::WorkAreas::Selection selected(rt_.service<dbf::WorkAreas>(), area.number());
  LockKind kind = recno ? LockKind::Record : LockKind::Table;
  // For a record lock the area is selected and moved onto recno before lockWait runs.
  if (recno) area.goTo(recno);
  if (!lockWait(rt_, {kind, options_.seconds, options_.message})) {
    refused = lockMessage(rt_, kind);
    // A refusal gives back everything taken so far, so take() returns false holding nothing new.
    release();
    return false;
  }
  taken_.push_back({&area, recno});
  return true;
}

void DocumentLocks::release() {
  // Locks go back in the reverse order of taking; recno 0 unlocks the whole table.
  while (!taken_.empty()) {
    Taken t = taken_.back();
    taken_.pop_back();
    t.area->unlock(t.recno);
  }
}

}  // namespace kob::data
