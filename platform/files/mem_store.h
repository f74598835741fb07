// The in-memory file system behind "mem:" paths: a flat map from normalised,
// upper-cased names ("DIR/SUB/NAME.EXT") to shared byte buffers, plus the
// folders made explicitly. Folders are also implied by the names of the files
// inside them. Every open of a name shares the same MemFile; erasing a name
// leaves files already open working on their own bytes, as unlink does.
// Thread-safe: the store and each file carry their own mutex.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files/filesystem.h"

namespace kob::files {

struct MemFile {
  std::mutex mutex;
  std::string data;
  int64_t mtime = 0;
  WriteFault fault;         // injected by tests
  uint64_t bytesWritten = 0;  // counted while a fault is set
};

class MemStore {
 public:
  // The largest size a memory file may reach (writes beyond give EFBIG).
  static constexpr uint64_t kMaxSize = uint64_t{1} << 32;

  // `path` without the "mem:" prefix. Creates with kCreate, empties with kTruncate.
  [[nodiscard]] std::shared_ptr<MemFile> open(std::string_view path, unsigned flags, std::error_code& ec);
  bool isFile(std::string_view path) const;
  bool isFolder(std::string_view path) const;
  [[nodiscard]] bool erase(std::string_view path, std::error_code& ec);
  [[nodiscard]] bool rename(std::string_view from, std::string_view to, std::error_code& ec);
  // Makes the folder and its parents; false (ENOTDIR or EEXIST) when a file is in the way.
  [[nodiscard]] bool makeDirs(std::string_view path, std::error_code& ec);
  std::vector<DirEntry> list(std::string_view folder, std::string_view mask) const;

  // "a\\b//./c" -> "a/b/c" (".." drops the previous part); the case is kept.
  static std::string normalise(std::string_view path);

 private:
  struct Entry {
    std::string name;  // as first written, for listings
    std::shared_ptr<MemFile> file;
  };
  static std::string key(std::string_view normalised);
  bool folderLocked(const std::string& k) const;
  // `name` with its folder parts spelt as the existing folders are.
  std::string existingCaseLocked(const std::string& name) const;
  // True when a folder on the way to key `k` is a file.
  bool parentIsFileLocked(const std::string& k) const;

  mutable std::mutex mutex_;
  std::map<std::string, Entry> files_;
  std::map<std::string, std::string> folders_;
};

}  // namespace kob::files
