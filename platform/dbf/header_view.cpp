// The mapping of a table file's first page, and the stamps of shared writes.
#include "platform/dbf/header_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <random>

namespace kob::dbf {

HeaderView::HeaderView(files::File& file, const std::string& diskPath) : file_(file) {
  if (file.isMemory() || diskPath.empty()) return;
  // A descriptor of its own, closed at once: the mapping stays, and the
  // table's locks (held on its own open file description) are not touched.
  const int fd = ::open(diskPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  const long page = ::sysconf(_SC_PAGESIZE);
  length_ = page > 0 ? static_cast<size_t>(page) : 4096;
  void* p = ::mmap(nullptr, length_, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p != MAP_FAILED) map_ = static_cast<const volatile unsigned char*>(p);
}

HeaderView::~HeaderView() {
  if (map_) ::munmap(const_cast<unsigned char*>(map_), length_);
}

bool HeaderView::read(unsigned char* out, std::error_code& ec) {
  if (map_) {
    // The header is never shorter than its first field's descriptor, and a
    // shared table's file never shrinks: these bytes are in the file.
    for (size_t i = 0; i < kBytes; ++i) out[i] = map_[i];
    return true;
  }
  return file_.readAt(0, out, kBytes, ec) == kBytes;
}

uint64_t HeaderView::stampOf(const unsigned char* head) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | head[kStampOffset + static_cast<size_t>(i)];
  return v;
}

uint64_t HeaderView::freshStamp() {
  static std::mt19937_64 numbers(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                 (static_cast<uint64_t>(::getpid()) << 32) ^ std::random_device{}());
  uint64_t v = 0;
  while (v == 0) v = numbers();
  return v;
}

}  // namespace kob::dbf
