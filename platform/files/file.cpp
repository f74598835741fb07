// One open file: positional I/O, size, truncation and byte-range locks, on a
// disk descriptor or on the shared bytes of a "mem:" file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

#include "platform/files/filesystem.h"
#include "platform/files/mem_store.h"

namespace kob::files {

namespace {

// Wraps an errno value in the generic category, so callers can compare the result against
// std::errc values.
std::error_code err(int e) { return std::error_code(e, std::generic_category()); }
// This is the largest offset that fits in off_t. Each disk check compares against it before
// casting, so no offset or end passed to pread, pwrite, ftruncate or fcntl can wrap negative.
constexpr uint64_t kMaxOffset = static_cast<uint64_t>(std::numeric_limits<off_t>::max());

// How much of a write of `take` bytes an injected fault lets through; the
// errno to report (0: none).
int faultedLength(const MemFile& f, size_t& take) {
  const WriteFault& w = f.fault;
  // A fault fires only once the running total of bytes written, plus this write, passes
  // afterBytes. Writes before that point go through whole.
  if (w.kind == WriteFault::None || f.bytesWritten + take <= w.afterBytes) return 0;
  // Example with afterBytes 100, bytesWritten 90 and take 20, so room is 10. DiskFull keeps 10
  // bytes and reports ENOSPC. FailWrite keeps 0 bytes and reports EIO. ShortWrite keeps 20/2 = 10
  // bytes with no error, because it halves take whatever the room. Room is 0 once the total is
  // already past afterBytes, which avoids an unsigned wrap.
  uint64_t room = w.afterBytes > f.bytesWritten ? w.afterBytes - f.bytesWritten : 0;
  switch (w.kind) {
    case WriteFault::FailWrite: take = 0; return EIO;
    case WriteFault::DiskFull: take = static_cast<size_t>(std::min<uint64_t>(room, take)); return ENOSPC;
    case WriteFault::ShortWrite: take /= 2; return 0;
    case WriteFault::None: break;
  }
  return 0;
}

}  // namespace

File::File() = default;

File::File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

// Only the read and write bits are kept. Create and truncate have already been applied by the open
// that made the MemFile.
File::File(std::shared_ptr<MemFile> mem, std::string path, unsigned flags)
    : mem_(std::move(mem)), memFlags_(flags & kReadWrite), path_(std::move(path)) {}

// The source is left with fd_ -1, a null mem_ and no flags, so its destructor closes nothing and
// isOpen() is false for it.
File::File(File&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)),
      mem_(std::move(o.mem_)),
      memFlags_(std::exchange(o.memFlags_, 0u)),
      path_(std::move(o.path_)) {}

File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    // The descriptor this object already holds is closed before being overwritten. The self-check
    // keeps a self-move from closing its own descriptor.
    release();
    fd_ = std::exchange(o.fd_, -1);
    mem_ = std::move(o.mem_);
    memFlags_ = std::exchange(o.memFlags_, 0u);
    path_ = std::move(o.path_);
  }
  return *this;
}

File::~File() { release(); }

bool File::isOpen() const { return fd_ >= 0 || mem_ != nullptr; }
bool File::isMemory() const { return mem_ != nullptr; }
const std::string& File::path() const { return path_; }

bool File::close(std::error_code& ec) {
  // errno is read before the state is reset, while it still belongs to ::close.
  int r = fd_ >= 0 ? ::close(fd_) : 0;  // releases this description's locks
  int e = errno;
  // The object counts as closed whatever close returned, so a second close() does nothing and
  // returns true.
  fd_ = -1;
  mem_.reset();
  memFlags_ = 0;
  // EINTR leaves the descriptor closed on Linux: nothing to try again.
  if (r != 0 && e != EINTR) return ec = err(e), false;
  return true;
}

void File::release() {
  if (fd_ >= 0) ::close(fd_);  // a failure here has nobody to tell: callers that care use close()
  fd_ = -1;
  mem_.reset();
  memFlags_ = 0;
}

// Memory files copy under the MemFile mutex, so another File sharing the same bytes cannot resize
// them mid-copy. Disk files repeat pread until n bytes, end of file or an error. On error, the
// bytes already read are returned along with ec.
size_t File::readAt(uint64_t offset, void* buf, size_t n, std::error_code& ec) {
  if (mem_) {
    if (!(memFlags_ & kRead)) return ec = err(EBADF), 0;
    std::lock_guard lock(mem_->mutex);
    // Reading at or past the end gives 0 bytes with ec untouched: end of file is not an error.
    if (offset >= mem_->data.size()) return 0;
    size_t got = std::min<uint64_t>(n, mem_->data.size() - offset);
    std::memcpy(buf, mem_->data.data() + offset, got);
    return got;
  }
  if (fd_ < 0) return ec = err(EBADF), 0;
  if (offset > kMaxOffset) return ec = err(EINVAL), 0;
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd_, static_cast<char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return ec = err(errno), done;
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

size_t File::writeAt(uint64_t offset, const void* buf, size_t n, std::error_code& ec) {
  if (mem_) {
    if (!(memFlags_ & kWrite)) return ec = err(EBADF), 0;
    // This is written as n > kMaxSize - offset rather than offset + n > kMaxSize, so the sum can
    // never wrap.
    if (offset > MemStore::kMaxSize || n > MemStore::kMaxSize - offset) return ec = err(EFBIG), 0;
    if (n == 0) return 0;  // like pwrite: writing nothing never extends the file
    std::lock_guard lock(mem_->mutex);
    size_t take = n;
    int fault = faultedLength(*mem_, take);
    if (take > 0) {
      // Writing past the end zero-fills the gap. Example: size 10, then 3 bytes at offset 20,
      // gives size 23 with bytes 10..19 zero.
      if (mem_->data.size() < offset + take) mem_->data.resize(offset + take, '\0');
      std::memcpy(mem_->data.data() + offset, buf, take);
      mem_->mtime = std::time(nullptr);
      // bytesWritten is the total that faultedLength compares against afterBytes.
      mem_->bytesWritten += take;
    }
    if (fault) ec = err(fault);
    // The count is returned even with a fault. DiskFull gives a partial count plus ENOSPC.
    // ShortWrite gives a short count with no error, which the caller sees only as a result below
    // n.
    return take;
  }
  if (fd_ < 0) return ec = err(EBADF), 0;
  if (offset > kMaxOffset || n > kMaxOffset - offset) return ec = err(EFBIG), 0;
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::pwrite(fd_, static_cast<const char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return ec = err(errno), done;
    // A zero return for a non-empty request would loop forever, so it is reported as a full disk.
    if (r == 0) return ec = err(ENOSPC), done;
    done += static_cast<size_t>(r);
  }
  return done;
}

uint64_t File::size(std::error_code& ec) const {
  if (mem_) {
    std::lock_guard lock(mem_->mutex);
    return mem_->data.size();
  }
  if (fd_ < 0) return ec = err(EBADF), 0;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return ec = err(errno), 0;
  return static_cast<uint64_t>(st.st_size);
}

bool File::truncate(uint64_t size, std::error_code& ec) {
  if (mem_) {
    if (!(memFlags_ & kWrite)) return ec = err(EBADF), false;
    if (size > MemStore::kMaxSize) return ec = err(EFBIG), false;
    std::lock_guard lock(mem_->mutex);
    mem_->data.resize(size, '\0');
    mem_->mtime = std::time(nullptr);
    return true;
  }
  if (fd_ < 0) return ec = err(EBADF), false;
  if (size > kMaxOffset) return ec = err(EFBIG), false;
  // Retried only on EINTR. Shrinking or zero-extending is left to ftruncate.
  while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return ec = err(errno), false;
  }
  return true;
}

bool File::sync(std::error_code& ec) {
  // Memory files have nothing to flush, so sync succeeds.
  if (mem_) return true;
  if (fd_ < 0) return ec = err(EBADF), false;
  if (::fsync(fd_) != 0) return ec = err(errno), false;
  return true;
}

namespace {

// Fills the range of a lock request; false when the offset is out of range.
bool lockRange(struct flock& fl, uint64_t offset, uint64_t length) {
  if (offset > kMaxOffset) return false;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  // Zero means "to the end of the offset range", which is also what a length
  // running past the last offset asks for.
  bool fits = length != 0 && length - 1 <= kMaxOffset - offset;
  fl.l_len = fits ? static_cast<off_t>(length) : 0;
  fl.l_pid = 0;  // required for open-file-description locks
  return true;
}

}  // namespace

bool File::lock(uint64_t offset, uint64_t length, bool exclusive, bool wait, std::error_code& ec) {
  // Memory files take no locks: lock and unlock succeed without doing anything.
  if (mem_) return true;
  if (fd_ < 0) return ec = err(EBADF), false;
  struct flock fl {};
  if (!lockRange(fl, offset, length)) return ec = err(EINVAL), false;
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  for (;;) {
    // Open-file-description locks belong to this descriptor, not to the process. Two Files on one
    // path in the same process therefore conflict with each other. Without wait, a conflict fails
    // at once instead of blocking.
    if (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EINTR && wait) continue;
    // A conflict may come back as EACCES or EAGAIN. Both become EAGAIN, so callers test for one
    // code only.
    ec = err(errno == EACCES ? EAGAIN : errno);
    return false;
  }
}

bool File::unlock(uint64_t offset, uint64_t length, std::error_code& ec) {
  if (mem_) return true;
  if (fd_ < 0) return ec = err(EBADF), false;
  struct flock fl {};
  if (!lockRange(fl, offset, length)) return ec = err(EINVAL), false;
  fl.l_type = F_UNLCK;
  while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
    if (errno != EINTR) return ec = err(errno), false;
  }
  return true;
}

}  // namespace kob::files
