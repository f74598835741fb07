// Grouped writes of a shared table: the records of one document under one
// update of each index file (one lock, one mark, one journal, each changed
// page written once), and the rule that keeps two processes that group their
// writes from waiting for each other's index locks. An exclusive table's group
// begun empty holds its new records' keys and builds its tags from them once.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/dbf/cdx_node.h"
#include "platform/dbf/table.h"
#include "platform/dbf/update_steps.h"

namespace kob::dbf {
namespace {

std::vector<Table*>& groups() {
  static std::vector<Table*> open;
  return open;
}

bool holds(const std::vector<CdxFile*>& files, const CdxFile* f) {
  return std::find(files.begin(), files.end(), f) != files.end();
}

}  // namespace

void Table::beginWrites() {
  if (!shared()) {
    // Nobody else sees the table before the commit, which ends the mark: the
    // tags of an empty one are built once, from every new key at once.
    if (!opt_.readOnly && !held_.on && count_ == 0 && indexState_ == IndexState::Sound) held_.on = true;
    return;
  }
  if (batch_.open) return;
  batch_ = Batch{};
  batch_.open = true;
  groups().push_back(this);
}

bool Table::endWrites(Ref<ErrorObject>& err) {
  if (!batch_.open) return buildHeldKeys(err);
  bool ok = settleGroup(err);
  batch_ = Batch{};
  std::erase(groups(), this);
  return ok;
}

// Ends the updates the group holds (their pages written, or, after a failed
// flush, left marked for the repair) and stamps the header; the group stays
// open for the records that follow.
bool Table::settleGroup(Ref<ErrorObject>& err) {
  // The appended records, then their count, go before the index pages with
  // their keys.
  bool ok = writeTail(err);
  const bool tailFailed = !ok;
  if (!ok) batch_.failed = true;
  if (!batch_.files.empty()) {
    std::vector<CdxFile*> files;
    files.swap(batch_.files);
    // After a failed flush or a failed write of the records (already
    // reported) the updates are abandoned, their marks and journals left
    // for the repair: only a failure to release them is new.
    if (!endUpdate(files, !batch_.failed, err)) ok = false;
    // Records kept by a write cut short get their keys at once: the repair
    // sets those of every record the journal names from the file.
    if (tailFailed)
      for (CdxFile* f : files) repairNow(*f);
  }
  batch_.failed = false;
  if (!writeStamp(err)) ok = false;
  return ok;
}

// Whether a flush's keys may wait with the others held: those of a record
// new to the orders, numbered after the last one held.
bool Table::holdsKeysOf(const std::vector<KeyChange>& changes) const {
  return held_.on && !inOrders_ && recno_ > held_.last &&
         std::none_of(changes.begin(), changes.end(), [](const KeyChange& c) { return c.remove; });
}

// Builds each page tag from the keys held (the table was empty when they
// began to be held), sorted; the file stays marked until the commit, as for
// any write of an exclusive table. A failure leaves the table refusing writes
// until the index is rebuilt.
bool Table::buildHeldKeys(Ref<ErrorObject>& err) {
  if (!held_.on) return true;
  std::vector<HeldTag> tags = std::move(held_.tags);
  held_ = HeldKeys{};
  const auto before = [](const std::pair<std::string, uint32_t>& a, const std::pair<std::string, uint32_t>& b) {
    return cdxCompare(a.first, a.second, b.first, b.second) < 0;
  };
  for (HeldTag& t : tags) {
    std::vector<std::pair<std::string, uint32_t>>& keys = t.keys;
    if (!std::is_sorted(keys.begin(), keys.end(), before)) std::sort(keys.begin(), keys.end(), before);
    // A pair held twice (two orders on one tag) is one entry, as an insert of it again leaves it.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    size_t at = 0;
    const bool built = t.file->buildTag(
        t.tag,
        [&](std::string& key, uint32_t& recno) {
          if (at == keys.size()) return false;
          key.swap(keys[at].first);
          recno = keys[at++].second;
          return true;
        },
        true);
    if (!built) {
      if (!err) err = t.file->lastError();
      t.file->clearError();
      if (indexState_ == IndexState::Sound) setIndexState(IndexState::Interrupted, err);
      return false;
    }
  }
  return true;
}

// The intents waiting in the group's index files go to their journals: they
// precede the records held back.
bool Table::writeQueuedIntents(Ref<ErrorObject>& err) {
  for (CdxFile* f : batch_.files)
    if (!f->addIntents({})) {
      if (!err) err = f->lastError();
      f->clearError();
      return false;
    }
  return true;
}

// Repairs an update this process abandoned, under the index's lock; a
// failure leaves it to the next holder of the lock, as before.
void Table::repairNow(CdxFile& f) {
  Ref<ErrorObject> ignored;  // the write's own failure is the one reported
  if (!f.lockForWrite(true)) {
    f.clearError();
    return;
  }
  if (f.pendingRepair() != CdxRepair::None && !repairIndex(f, ignored)) f.clearError();
  if (!f.unlock()) f.clearError();
}

bool Table::settleAllGroups(Ref<ErrorObject>& err) {
  bool ok = true;
  for (Table* t : std::vector<Table*>(groups()))
    if (!t->batch_.files.empty() && !t->settleGroup(err)) ok = false;
  return ok;
}

// An index lock is waited for only when no group of this process holds one:
// a refusal ends the groups' updates first, so that two processes never wait
// for each other.
bool Table::lockIndex(CdxFile& f, Ref<ErrorObject>& err) {
  const bool holding = std::any_of(groups().begin(), groups().end(), [](Table* t) { return !t->batch_.files.empty(); });
  if (holding) {
    if (f.lockForWrite(false)) return true;
    if (f.lastError()) return false;
    if (!settleAllGroups(err)) return false;
  }
  return f.lockForWrite(true);
}

// The record's intent joins the journal of each index file before the record
// is written: the first record of the group begins the file's update, the
// others add theirs. The changed pages stay held until the group ends.
bool Table::flushGrouped(const std::vector<CdxFile*>& files, const std::vector<KeyChange>& changes,
                         Ref<ErrorObject>& err) {
  std::vector<CdxFile*> begun;
  // Taking a lock may end the group's other updates (see lockIndex): again
  // until every file of this record is held.
  while (!std::all_of(files.begin(), files.end(), [&](CdxFile* f) { return holds(batch_.files, f); })) {
    for (CdxFile* f : files) {
      if (holds(batch_.files, f)) continue;
      if (!beginUpdate({f}, &changes, err)) return false;  // nothing of this record was written
      batch_.files.push_back(f);
      begun.push_back(f);
    }
  }
  // A record held back (new in the group) is written with the others at the
  // group's end: its intent waits to join the journal with theirs, before them.
  const bool held = recno_ > diskCount_;
  for (CdxFile* f : files) {
    if (holds(begun, f)) continue;
    if (held ? !f->queueIntent(intentFor(*f, changes)) : !f->addIntents({intentFor(*f, changes)})) {
      err = f->lastError();
      f->clearError();
      batch_.failed = true;
      return false;
    }
  }
  bool ok = writeRecord(recno_, buf_, err);
  if (ok) updateStepDone(UpdateStep::RecordWritten);
  ok = ok && applyKeys(changes, err);
  if (!ok) batch_.failed = true;
  return ok;
}

}  // namespace kob::dbf
