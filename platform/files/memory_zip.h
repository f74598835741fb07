// MemoryZip: a zip archive read from bytes in memory through minizip, its
// entries visited in archive order and inflated into strings; nothing is
// written anywhere and an entry's name ("../x" included) is only a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kob::files {

struct ZipEntryInfo {
  bool readable = false;  // false: the entry's header could not be read
  std::string name;
  uint64_t size = 0;      // uncompressed, as the archive states it
};

class MemoryZip {
 public:
  explicit MemoryZip(std::string_view bytes);
  ~MemoryZip();
  MemoryZip(const MemoryZip&) = delete;
  MemoryZip& operator=(const MemoryZip&) = delete;

  bool opened() const { return zip_ != nullptr; }
  // Every entry to `visit` until it returns false; true when the list of
  // entries was read to its end (or `visit` stopped it), false when damaged.
  bool forEach(const std::function<bool(const ZipEntryInfo&)>& visit);
  // The entry being visited, inflated; false (and `out` partial) when it
  // is damaged or grows beyond `limit` bytes.
  bool inflate(size_t limit, std::string& out);

 private:
  struct Source {
    std::string_view bytes;
    uint64_t pos = 0;
  };
  Source source_;
  void* zip_ = nullptr;
};

}  // namespace kob::files
