// HeaderView: the first bytes of a table file's header as the file holds them
// at this moment, seen through a read-only shared mapping of the file's first
// page. A shared table asks it at every move whether another workstation
// wrote (the change stamp, the record count) without a system call. A file
// that cannot be mapped ("mem:" files) is read instead.
//
// The change stamp: bytes 16 to 23 of the header (reserved by the format for
// multi-user use, left alone by other readers), rewritten with a fresh value
// by every shared write once its records are in the file and before its locks
// go. A reader that finds the value it saw last knows no record changed since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <system_error>

#include "platform/files/filesystem.h"
#include "platform/files/shared_view.h"

namespace kob::dbf {

class HeaderView {
 public:
  static constexpr size_t kBytes = 24;
  static constexpr uint64_t kStampOffset = 16;

  // Maps the first page of `file` when `map` (a disk file); `file` is read
  // when the mapping cannot be had, and must outlive the view.
  HeaderView(files::File& file, bool map);
  ~HeaderView();
  HeaderView(const HeaderView&) = delete;
  HeaderView& operator=(const HeaderView&) = delete;

  bool mapped() const { return map_ && !map_->empty(); }
  // The first kBytes bytes of the header; false (ec set) when the file cannot be read.
  bool read(unsigned char* out, std::error_code& ec);
  static uint64_t stampOf(const unsigned char* head);
  // A fresh stamp, never 0 (the value of a header no shared write touched).
  static uint64_t freshStamp();

 private:
  files::File& file_;
  std::unique_ptr<files::SharedView> map_;
};

}  // namespace kob::dbf
