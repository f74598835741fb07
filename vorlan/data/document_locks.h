// DocumentLocks: every lock one document write needs, taken before its first
// write and given back after its last flush.
//
// A table that gets new rows (or that the caller wants whole) is locked whole;
// otherwise each record the document changes is locked. Locks are taken in
// one fixed order, tables by file name and records ascending, so that two
// writers never wait on each other in a circle; each lock goes through the
// wait-and-ask loop of lock_wait.h (the question names the record or table).
// Locks already held when the document starts stay held afterwards; only
// what this object took is released. Locking a table whole gives up the
// record locks the caller held on that table (the engine's table lock
// replaces them). Without network mode, and on tables opened exclusively,
// nothing is locked.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::dbf {
class WorkArea;
}

namespace kob::data {

struct DocumentLockNeed {
  dbf::WorkArea* area = nullptr;
  bool whole = false;
  std::set<uint32_t> records;
};

struct DocumentLockOptions {
  double seconds = 5;                  // each lock: tries for this long (0: for ever)...
  std::optional<std::string> message;  // ...then asks this (nothing: the lock's own text; "": gives up)
};

class DocumentLocks {
 public:
  DocumentLocks(Runtime& rt, DocumentLockOptions options) : rt_(rt), options_(std::move(options)) {}
  ~DocumentLocks() { release(); }
  DocumentLocks(const DocumentLocks&) = delete;
  DocumentLocks& operator=(const DocumentLocks&) = delete;

  // Takes every lock of `needs`. On a refusal gives back what it took and
  // returns false with `refused` naming the record or table in Italian.
  bool take(std::vector<DocumentLockNeed> needs, std::string& refused);
  // Gives back what take() took (the writer flushes first).
  void release();

 private:
  struct Taken {
    dbf::WorkArea* area;
    uint32_t recno;  // 0: the whole table
  };
  bool takeOne(dbf::WorkArea& area, uint32_t recno, std::string& refused);

  Runtime& rt_;
  DocumentLockOptions options_;
  std::vector<Taken> taken_;
};

}  // namespace kob::data
