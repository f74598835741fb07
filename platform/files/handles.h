// HandleTable: the numbered handles of the low-level file functions (FOPEN,
// FREAD, FSEEK, ...). Each handle is an open File with its own read/write
// position; numbers start at 1 and the lowest free one is reused. The table
// also keeps the last error of those functions as FERROR() reports it (the
// classic DOS codes: 2 not found, 3 path not found, 4 too many open files,
// 5 access denied, 6 invalid handle, 8 no memory, 19 write-protected, 25 seek
// error, 29 write fault, 30 read fault, 33 lock violation, 39 disk full,
// 80 file exists). One table per Runtime: rt.service<kob::files::HandleTable>().
#pragma once

#include <cstdint>
#include <map>
#include <system_error>

#include "platform/files/filesystem.h"

namespace kob::files {

class HandleTable {
 public:
  struct Handle {
    File file;
    uint64_t position = 0;
  };

  // Takes an open File; returns its handle number.
  int add(File file);
  // The open handle, or null when `handle` is not one.
  Handle* find(int handle);
  // Closes the handle; false when it was not open.
  bool close(int handle);
  int openCount() const { return static_cast<int>(open_.size()); }

  int lastError() const { return lastError_; }
  void clearError() { lastError_ = 0; }
  void setError(int dosCode) { lastError_ = dosCode; }
  // Records an errno-valued error code as its DOS code.
  void setError(const std::error_code& ec) { lastError_ = dosCode(ec); }
  static int dosCode(const std::error_code& ec);

 private:
  std::map<int, Handle> open_;
  int lastError_ = 0;
};

}  // namespace kob::files
