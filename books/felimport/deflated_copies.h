// DeflatedCopies: the zip entries of the last package unpacked into "mem:",
// kept as the package held them (a raw deflate stream) beside the file each
// became, so that the register's memo of such a file is made from its
// stream rather than compressed again. A copy serves only bytes of the size
// and CRC-32 its entry declared, so a file rewritten or read otherwise since
// gets nothing and is compressed as any other. One per Runtime (a service).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kob::felimport {

struct DeflatedCopy {
  std::string raw;  // the whole raw deflate stream, no byte past its end
  uint64_t size = 0;
  uint32_t crc = 0;  // of the bytes it inflates to
  int level = 6;     // as the zip entry names it
};

class DeflatedCopies {
 public:
  // Every copy dropped: a new package comes.
  void clear() { copies_.clear(); }
  void keep(const std::string& path, DeflatedCopy copy) { copies_.insert_or_assign(path, std::move(copy)); }
  void release(const std::string& path) { copies_.erase(path); }
  // The register's memo of `bytes`, the file at `path` as read, from its
  // copy; nothing when it has none or the bytes are not those of its entry.
  std::optional<std::string> memo(const std::string& path, std::string_view bytes) const;

 private:
  std::unordered_map<std::string, DeflatedCopy> copies_;
};

}  // namespace kob::felimport
