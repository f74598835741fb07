// The handle table of the low-level file functions.
#include "platform/files/handles.h"

#include <cerrno>

namespace kob::files {

// Walks the keys in ascending order and stops at the first number not taken: with handles 1, 2 and
// 4 open, n reaches 3; with 1, 2 and 3 open it ends at 4. The File is moved in with position 0.
int HandleTable::add(File file) {
  int n = 1;
  for (const auto& entry : open_) {
    if (entry.first != n) break;
    ++n;
  }
  open_.emplace(n, Handle{std::move(file), 0});
  return n;
}

HandleTable::Handle* HandleTable::find(int handle) {
  auto it = open_.find(handle);
  return it == open_.end() ? nullptr : &it->second;
}

bool HandleTable::close(int handle) { return open_.erase(handle) != 0; }

// No error gives 0; each listed errno value gives its DOS code, any other value gives 5. Only the
// value is compared, not the category; EIO gives 29 whatever the operation was.
int HandleTable::dosCode(const std::error_code& ec) {
  if (!ec) return 0;
  switch (ec.value()) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EXDEV:
    case ENOTEMPTY:
      return 5;
    case EBADF:
      return 6;
    case ENOMEM:
      return 8;
    case EROFS:
      return 19;
    case EINVAL:
      return 25;
    case EAGAIN:
      return 33;
    case ENOSPC:
    case EFBIG:
      return 39;
    case EEXIST:
      return 80;
    case EIO:
      return 29;
    default:
      return 5;
  }
}

}  // namespace kob::files
