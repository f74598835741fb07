// Semaphores: named semaphores over the records of the `semnet` table (one
// record per name in NOMEFL, upper case; holding a semaphore = holding its
// record lock; the whole-table lock holds them all), and the process-wide
// stack of the levels taken, most recent on top: a record number or the
// whole table. The first SEMRECWAIT takes its record; any later one while a
// level is held locks the whole table and pushes a whole-table level of its
// own, so every SEMRECWAIT is matched by one SEMSIGNAL and an outer level
// stays protected until its own release. The `semnet` work area must be
// open. Network mode off: every call succeeds at once.
// One per Runtime: rt.service<kob::data::Semaphores>().
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::data {

class Semaphores {
 public:
  static constexpr uint32_t kWholeTable = 0;

  explicit Semaphores(Runtime& rt) : rt_(rt) {}

  bool wait(std::string_view name);  // SEMRECWAIT
  bool signal();                     // SEMSIGNAL
  // SEMAFOR in `semnet`: by name (found: its record locked; missing: created
  // under a table lock, which is kept) or by record number.
  bool take(std::string_view name);
  bool take(uint32_t recno);

  // Levels, most recent first (kWholeTable: the whole table).
  const std::vector<uint32_t>& levels() const { return stack_; }

 private:
  bool inSemnet(bool (Semaphores::*fn)(std::string_view), std::string_view name);

  Runtime& rt_;
  std::vector<uint32_t> stack_;  // back() is the most recent
};

}  // namespace kob::data
