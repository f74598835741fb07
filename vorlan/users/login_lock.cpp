// The login lock on the code table's file.
#include "vorlan/users/login_lock.h"

#include <cerrno>

#include "platform/lang/runtime.h"

namespace kob::users {

uint64_t LoginLock::offsetOf(std::string_view code) {
  uint64_t n = 0;
  for (char c : code)
    if (c >= '0' && c <= '9') n = n * 10 + static_cast<uint64_t>(c - '0');
  return kLoginLockBase + n % 1000;
}

void LoginLock::hold(const std::string& tablePath, std::string_view code) {
  release();
  held_ = true;
  code_ = std::string(code);
  std::error_code ec;
  files::File f = rt_.service<files::FileSystem>().open(tablePath, files::kRead, ec);
  if (ec || !f.isOpen()) return;
  if (f.lock(offsetOf(code), 1, false, false, ec)) file_ = std::move(f);
}

void LoginLock::release() {
  if (file_.isOpen()) {
    // The lock goes with the descriptor: a failed unlock or close of a file
    // opened only for reading loses nothing, and the mark is cleared by logout.
    std::error_code ec;
    bool unlocked = file_.unlock(offsetOf(code_), 1, ec);
    bool closed = file_.close(ec);
    (void)unlocked;
    (void)closed;
  }
  held_ = false;
  code_.clear();
}

LoginPresence LoginLock::probe(const std::string& tablePath, std::string_view code) {
  if (files::FileSystem::isMemoryPath(tablePath)) return LoginPresence::kUnknown;
  std::error_code ec;
  files::File f = rt_.service<files::FileSystem>().open(tablePath, files::kReadWrite, ec);
  if (ec || !f.isOpen()) return LoginPresence::kUnknown;
  const uint64_t at = offsetOf(code);
  if (f.lock(at, 1, true, false, ec)) {
    if (!f.unlock(at, 1, ec)) return LoginPresence::kUnknown;
    return LoginPresence::kFree;
  }
  return ec.value() == EAGAIN || ec.value() == EACCES ? LoginPresence::kHeld : LoginPresence::kUnknown;
}

}  // namespace kob::users
