// SharedView: the first bytes of an open disk file seen through a read-only
// shared mapping, so that what any process writes there is read without a
// system call. Made from the File's own descriptor: no second open of the
// name, and the locks of the File's open file description are left alone.
// A "mem:" file, or one the system will not map, has no view (empty).
#pragma once

#include <cstddef>

#include "platform/files/filesystem.h"

namespace kob::files {

class SharedView {
 public:
  // Maps the first `length` bytes of `file`. Only bytes the file holds may be
  // read (a page past its end faults). The view may outlive the File.
  SharedView(const File& file, size_t length);
  ~SharedView();
  SharedView(const SharedView&) = delete;
  SharedView& operator=(const SharedView&) = delete;

  bool empty() const { return bytes_ == nullptr; }
  const volatile unsigned char* bytes() const { return bytes_; }
  size_t length() const { return length_; }

 private:
  const volatile unsigned char* bytes_ = nullptr;
  size_t length_ = 0;
};

}  // namespace kob::files
