// Grouped writes of a shared table: the records of one document under one
// update of each index file (one lock, one mark, one journal, each changed
// page written once), held until the group ends and then written together
// after their intents, and the rule that keeps two processes that group their
// writes from waiting for each other's index locks.
#include <algorithm>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/dbf/table_error.h"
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
  if (!shared() || batch_.open) return;
  batch_ = Batch{};
  batch_.open = true;
  groups().push_back(this);
}

bool Table::endWrites(Ref<ErrorObject>& err) {
  if (!batch_.open) return true;
  bool ok = settleGroup(err);
  batch_ = Batch{};
  std::erase(groups(), this);
  return ok;
}

// Ends the updates the group holds (their pages written, or, after a failed
// flush, left marked for the repair) and stamps the header; the group stays
// open for the records that follow.
bool Table::settleGroup(Ref<ErrorObject>& err) {
  // The records after their intents; the count of appended records before
  // the index pages with their keys.
  bool ok = writeHeld(err);
  if (!writeTail(err)) ok = false;
  if (!batch_.files.empty()) {
    std::vector<CdxFile*> files;
    files.swap(batch_.files);
    // After a failed flush (already reported) the updates are abandoned:
    // only a failure to release them is new.
    if (!endUpdate(files, !batch_.failed, err)) ok = false;
  }
  batch_.failed = false;
  if (!writeStamp(err)) ok = false;
  return ok;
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

// The first record of the group begins the update of each index file its
// keys change (its intent goes to the journal with the start); the others'
// intents are held with the records until writeHeld. The changed pages stay
// held until the group ends.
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
  for (CdxFile* f : files)
    if (!holds(begun, f)) batch_.intents.emplace_back(f, intentFor(*f, changes));
  batch_.held[recno_] = buf_;
  const bool ok = applyKeys(changes, err);
  if (!ok) batch_.failed = true;
  return ok;
}

// The held intents go to each journal in one write, then the held records,
// adjacent ones in one write (a stop between leaves intents whose records
// are as they were: the repair sets their keys from the file). A failure
// leaves the group failed: its updates are left for the repair.
bool Table::writeHeld(Ref<ErrorObject>& err) {
  std::map<uint32_t, std::string> held;
  held.swap(batch_.held);
  std::vector<std::pair<CdxFile*, std::string>> intents;
  intents.swap(batch_.intents);
  std::vector<CdxFile*> files;
  for (const auto& [f, intent] : intents)
    if (!holds(files, f)) files.push_back(f);
  for (CdxFile* f : files) {
    std::vector<std::string> mine;
    for (auto& [g, intent] : intents)
      if (g == f) mine.push_back(std::move(intent));
    if (!f->addIntents(mine)) {
      if (!err) err = f->lastError();
      f->clearError();
      batch_.failed = true;
      return false;  // no record of the group is written without its intent
    }
  }
  std::string run;
  uint32_t first = 0, next = 0;
  for (auto& [n, rec] : held) {
    if (!run.empty() && n != next) {
      if (!writeHeldRun(first, run, err)) return false;
      run.clear();
    }
    if (run.empty()) first = n;
    run += rec;
    next = n + 1;
  }
  return run.empty() || writeHeldRun(first, run, err);
}

bool Table::writeHeldRun(uint32_t first, const std::string& bytes, Ref<ErrorObject>& err) {
  const size_t len = layout_.recordLength();
  std::error_code ec;
  const uint64_t off = layout_.headerLength() + static_cast<uint64_t>(first - 1) * len;
  if (file_.writeAt(off, bytes.data(), bytes.size(), ec) != bytes.size()) {
    if (!err) err = ioError(eg::kWrite, sub::kWrite, ec.value() ? ec : std::make_error_code(std::errc::io_error));
    batch_.failed = true;
    return false;
  }
  stampDue_ = true;
  for (size_t at = 0; at < bytes.size(); at += len) {
    if (cache_) cache_->patch(first + static_cast<uint32_t>(at / len), bytes.substr(at, len));
    updateStepDone(UpdateStep::RecordWritten);
  }
  return true;
}

}  // namespace kob::dbf
