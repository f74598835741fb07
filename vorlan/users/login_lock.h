// LoginLock: the lock a running program holds for its login, so that a
// logged-in mark left by a program that no longer runs (killed, power cut)
// can be told from a user really at work elsewhere.
//
// The lock is a shared byte-range lock on the code table's file at
// kLoginLockBase + the user's code (0 to 999), through the same
// open-file-description locks the table layer uses for its record locks,
// which the shared folder carries between workstations; it lies apart from
// the record, file, append and open-mode locks of the table layer, so it
// never hinders them. It is held from the login to the logout or the end of
// the process, whichever comes first (the system drops it with the process).
// A probe takes the same byte exclusively for a moment: granted, nobody
// holds the login; refused, somebody does. Tables in memory cannot tell.
//
// One per Runtime: rt.service<LoginLock>().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/filesystem.h"

namespace kob {
class Runtime;
}

namespace kob::users {

inline constexpr uint64_t kLoginLockBase = 0x7E00000000000000ull;

enum class LoginPresence { kHeld, kFree, kUnknown };

class LoginLock {
 public:
  explicit LoginLock(Runtime& rt) : rt_(rt) {}

  // Holds the login of `code` on the code table at `tablePath`, releasing an
  // earlier one. Held() is true afterwards even when the lock itself could
  // not be taken (a table in memory, a folder without locks).
  void hold(const std::string& tablePath, std::string_view code);
  void release();
  bool held() const { return held_; }
  const std::string& code() const { return code_; }

  // Whether a program holds the login of `code` on the table at `tablePath`.
  LoginPresence probe(const std::string& tablePath, std::string_view code);

 private:
  static uint64_t offsetOf(std::string_view code);

  Runtime& rt_;
  files::File file_;
  std::string code_;
  bool held_ = false;
};

}  // namespace kob::users
