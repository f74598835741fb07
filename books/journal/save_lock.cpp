// The lock that serialises writes of journal documents.
#include "books/journal/save_lock.h"

#include "books/journal/journal_area.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/data/semaphores.h"

namespace kob::journal {

SaveLock::~SaveLock() {
  if (semaphore_) rt_.service<data::Semaphores>().signal();
  if (table_ && semnet_) semnet_->unlock(0);
}

bool SaveLock::take(std::string& why) {
  semnet_ = data::openArea(rt_, "semnet");
  if (semnet_) {
    data::TableVisit visit(rt_, "semnet", data::TableVisit::Keep::selection);
    table_ = data::fileWait(rt_);
    if (!table_) {
      why = "Archivio dei semafori bloccato da un altro utente.";
      return false;
    }
  }
  data::TableVisit mov(rt_, "mov", data::TableVisit::Keep::selection);
  if (!mov) {
    why = "Archivio dei movimenti non aperto.";
    return false;
  }
  semaphore_ = rt_.service<data::Semaphores>().wait("MOV");
  if (!semaphore_) why = "Semaforo dell'archivio dei movimenti non ottenuto.";
  return semaphore_;
}

}  // namespace kob::journal
