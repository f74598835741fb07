// The wait-and-ask loop of the record, table and append locks.
#include "vorlan/data/lock_wait.h"

#include "platform/dbf/work_areas.h"
#include "vorlan/data/lock_pause.h"
#include "vorlan/data/user_prompts.h"

namespace kob::data {
namespace {

// Each wait step lasts half a second, so the default of 5 seconds gives ten timed attempts after
// the first one.
constexpr int kStepMs = 500;

bool attempt(dbf::WorkArea& wa, LockKind kind) {
  switch (kind) {
    case LockKind::Record:
      // A record lock is always asked for the current record, so callers position the area before
      // locking.
      return wa.lockRecord(wa.recno(), false);
    case LockKind::Table:
      return wa.lockFile();
    case LockKind::Append:
      // The append is made from the last record. Its success is the lock's success, since
      // appending takes the new record's lock.
      wa.goBottom();
      return wa.append(false);
  }
  return false;
}

// Tries for `seconds` (0: until it works); true when an attempt worked.
bool tryFor(Runtime& rt, dbf::WorkArea& wa, LockKind kind, double seconds) {
  auto& pause = rt.service<LockPause>();
  double remaining = seconds;
  // A zero or negative `seconds` never ends this loop on time. Only a successful attempt leaves
  // it.
  while (seconds <= 0 || remaining > 0) {
    // The pause comes before each attempt because lockWait has already made one attempt without
    // waiting.
    pause.pause(kStepMs);
    remaining -= kStepMs / 1000.0;
    if (attempt(wa, kind)) return true;
  }
  return false;
}

}  // namespace

std::string lockMessage(Runtime& rt, LockKind kind) {
  dbf::WorkArea* wa = rt.service<dbf::WorkAreas>().current();
  // With no current area the text still forms, with an empty alias and record number 0.
  std::string alias = wa ? wa->alias() : std::string();
  switch (kind) {
    case LockKind::Record:
      return "Record n. " + std::to_string(wa ? wa->recno() : 0) + " dell'archivio " + alias +
             " bloccato da un altro utente.";
    case LockKind::Table:
      return "Archivio " + alias + " bloccato da un altro utente.";
    case LockKind::Append:
      return "Impossibile aggiungere record all'archivio " + alias;
  }
  return {};
}

bool lockWait(Runtime& rt, const LockRequest& req) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* wa = areas.current();
  if (!wa) return false;
  // Without network mode nothing is locked. An append is still made and its result ignored, so the
  // call reports success either way.
  if (!areas.network()) {
    if (req.kind == LockKind::Append) wa->append(false);
    return true;
  }
  if (attempt(*wa, req.kind)) return true;
  // The text is built once, before waiting, so a record message names the record that was current
  // at the first failure.
  std::string message = req.message ? *req.message : lockMessage(rt, req.kind);
  for (;;) {
    if (tryFor(rt, *wa, req.kind, req.seconds)) return true;
    // An empty message gives up without asking. Any answer other than Retry also ends with false;
    // Retry starts another full timed round.
    if (message.empty() || askRetryCancel(rt, message) != kRetry) return false;
  }
}

bool recLock(Runtime& rt, double seconds, std::optional<std::string> message) {
  return lockWait(rt, {LockKind::Record, seconds, std::move(message)});
}

bool fileWait(Runtime& rt, double seconds, std::optional<std::string> message) {
  return lockWait(rt, {LockKind::Table, seconds, std::move(message)});
}

bool appendBlank(Runtime& rt, double seconds, std::optional<std::string> message) {
  return lockWait(rt, {LockKind::Append, seconds, std::move(message)});
}

bool recSignal(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* wa = areas.current();
  if (!wa || !areas.network()) return true;
  // When the table lock is held, unlock(0) releases every lock of the table. Otherwise only the
  // current record's lock goes.
  if (wa->table().fileLocked()) wa->unlock(0);
  else wa->unlock(wa->recno());
  return true;
}

bool fileSignal(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* wa = areas.current();
  if (wa && areas.network()) wa->unlock(0);
  return true;
}

bool recStable(Runtime& rt) {
  dbf::WorkArea* wa = rt.service<dbf::WorkAreas>().current();
  if (wa) wa->goTo(wa->recno());
  return true;
}

}  // namespace kob::data
