// The lock that serialises writes of journal documents.
#include "books/journal/save_lock.h"

#include "books/journal/journal_area.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/data/semaphores.h"

namespace kob::journal {

// Each part is released only if it was taken. The semaphore is signalled, and the `semnet` lock is
// released only if the table lock was had.
SaveLock::~SaveLock() {
  if (semaphore_) rt_.service<data::Semaphores>().signal();
  if (table_ && semnet_) semnet_->unlock(0);
}

// The `semnet` lock is taken first, then the `mov` semaphore. If the second step fails, the first
// stays held until the destructor runs.
common::Outcome SaveLock::take(const data::WriterOptions& options) {
  semnet_ = data::openArea(rt_, "semnet");
  if (semnet_) {
    // The visit keeps `semnet` as the selected table while fileWait runs, and puts the previous
    // selection back afterwards.
    data::TableVisit visit(rt_, "semnet", data::TableVisit::Keep::selection);
    // The overload that takes a text is used when askOnLock is off.
    table_ = options.askOnLock ? data::fileWait(rt_, options.lockSeconds)
                               : data::fileWait(rt_, options.lockSeconds, std::string());
    // A table that is open but cannot be locked refuses the whole save. A table that is not open
    // is simply skipped.
    if (!table_) return common::Outcome::refused("Archivio dei semafori bloccato da un altro utente.");
  }
  data::TableVisit mov(rt_, "mov", data::TableVisit::Keep::selection);
  if (!mov) return common::Outcome::refused("Archivio dei movimenti non aperto.");
  // The named semaphore "MOV" serialises writes of `mov`, whatever happened with `semnet`.
  semaphore_ = rt_.service<data::Semaphores>().wait("MOV");
  if (!semaphore_) return common::Outcome::refused("Semaforo dell'archivio dei movimenti non ottenuto.");
  return common::Outcome::done();
}

}  // namespace kob::journal
