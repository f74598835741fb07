// The read-only shared mapping of a file's first bytes.
#include "platform/files/shared_view.h"

#include <sys/mman.h>

namespace kob::files {

SharedView::SharedView(const File& file, size_t length) {
  if (file.fd_ < 0 || length == 0) return;
  void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file.fd_, 0);
  if (p == MAP_FAILED) return;
  bytes_ = static_cast<const volatile unsigned char*>(p);
  length_ = length;
}

SharedView::~SharedView() {
  if (bytes_) ::munmap(const_cast<unsigned char*>(bytes_), length_);
}

}  // namespace kob::files
