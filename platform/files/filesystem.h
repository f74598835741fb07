// The file façade: every file the program touches goes through here. Disk paths
// use POSIX calls (pread/pwrite, open-file-description byte-range locks); paths
// that begin "mem:" (any case) live in memory, inside the FileSystem, shared by
// every open of the same name, names compared case-insensitively. On disk, a
// name that does not exist as written is looked up ignoring case, part by part
// ("CLIENTI.DBF" opens "clienti.dbf"); a new file takes the name as written.
// Disk opens never follow a symbolic link in the last part of the name and
// accept only regular files (ELOOP for a link, EPERM for a device, a pipe or
// a socket, EISDIR for a folder), checked on the opened descriptor.
// Every status is [[nodiscard]]: a caller says what it does with a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kob::files {

// kExclusive with kCreate: the open fails with EEXIST when the file is already there
// (in any case of its name), so that of two openers only one creates it.
enum OpenFlags : unsigned { kRead = 1, kWrite = 2, kReadWrite = 3, kCreate = 4, kTruncate = 8, kExclusive = 16 };

// A fault a "mem:" file fails its writes with, for tests of the writers above:
// every write fails once `afterBytes` bytes have been written (FailWrite, EIO);
// the file takes bytes up to `afterBytes` in all and refuses the rest with
// ENOSPC (DiskFull); or each write past `afterBytes` stores only half of its
// bytes and reports the count without an error (ShortWrite).
struct WriteFault {
  enum Kind { None, FailWrite, DiskFull, ShortWrite };
  Kind kind = None;
  uint64_t afterBytes = 0;
};

struct MemFile;  // the bytes of one "mem:" file (private to the implementation)

// One open file, disk or "mem:". Movable, not copyable; closes on destruction.
class File {
 public:
  File();
  File(File&&) noexcept;
  File& operator=(File&&) noexcept;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool isOpen() const;
  bool isMemory() const;  // a "mem:" file
  const std::string& path() const;
  // Positional I/O; return bytes done; on failure set ec (errno values) and return what was done.
  [[nodiscard]] size_t readAt(uint64_t offset, void* buf, size_t n, std::error_code& ec);
  [[nodiscard]] size_t writeAt(uint64_t offset, const void* buf, size_t n, std::error_code& ec);
  [[nodiscard]] uint64_t size(std::error_code& ec) const;
  [[nodiscard]] bool truncate(uint64_t size, std::error_code& ec);
  [[nodiscard]] bool sync(std::error_code& ec);
  // Byte-range locks on Linux open-file-description locks (F_OFD_SETLK / F_OFD_SETLKW):
  // several held at once by one File, releasing one never drops another, and
  // two Files of the same process conflict like two processes. Always succeed on "mem:".
  // Offsets up to 2^63-1. `wait` blocks until granted. Returns false when refused (ec = EAGAIN) or on error.
  // On disk an exclusive lock needs a File opened for writing (else EBADF); a length
  // that runs past 2^63-1 locks to the end of the offset range.
  [[nodiscard]] bool lock(uint64_t offset, uint64_t length, bool exclusive, bool wait, std::error_code& ec);
  [[nodiscard]] bool unlock(uint64_t offset, uint64_t length, std::error_code& ec);
  // Closes the file; false with ec set when the system reports a failure
  // (the descriptor is gone all the same). The destructor closes silently:
  // callers that care close first.
  [[nodiscard]] bool close(std::error_code& ec);

 private:
  friend class FileSystem;
  friend class SharedView;
  void release();
  File(int fd, std::string path);
  File(std::shared_ptr<MemFile> mem, std::string path, unsigned flags);

  int fd_ = -1;
  std::shared_ptr<MemFile> mem_;
  unsigned memFlags_ = 0;  // kRead / kWrite of a "mem:" file
  std::string path_;
};

struct DirEntry {
  std::string name;
  uint64_t size;
  bool isDir;
  int64_t mtime;
};

class MemStore;  // the in-memory folder tree (private to the implementation)

// The whole file system: disk paths and the in-memory one for paths that begin "mem:"
// (case-insensitive prefix). One instance per Runtime: rt.service<kob::files::FileSystem>().
class FileSystem {
 public:
  FileSystem();
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  [[nodiscard]] File open(std::string_view path, unsigned flags, std::error_code& ec);
  [[nodiscard]] bool exists(std::string_view path) const;
  // The disk path as the system names it (each part found ignoring case, as
  // the opens do), for handing to an outside program; "mem:" paths unchanged.
  std::string onDisk(std::string_view path) const;
  [[nodiscard]] bool erase(std::string_view path, std::error_code& ec);
  // Erases `path` when it is there: true when it is gone (or never was).
  [[nodiscard]] bool eraseIfPresent(std::string_view path, std::error_code& ec);
  // Replaces an existing `to`, as POSIX rename does; EXDEV between "mem:" and disk.
  [[nodiscard]] bool rename(std::string_view from, std::string_view to, std::error_code& ec);
  // Puts `from`, a file just written, in the place of `to` in one step, as
  // rename does: a reader finds the old file or the new one, never neither.
  // An existing regular `to` is swapped out and then erased, since a rename
  // over it makes the disk's file system write the new blocks out before it
  // returns (milliseconds a megabyte); the new file then reaches the disk as
  // any file written without a sync does.
  [[nodiscard]] bool replace(std::string_view from, std::string_view to, std::error_code& ec);
  // Erases the files of `folder` whose names match `mask` ("_tmp_*.*", "*" and "?" wildcards,
  // case-insensitive); returns how many.
  int eraseMatching(std::string_view folder, std::string_view mask);
  // Entries in name order, ignoring case.
  std::vector<DirEntry> list(std::string_view folder, std::string_view mask = "*") const;
  [[nodiscard]] bool makeDirs(std::string_view path, std::error_code& ec);  // with all missing parents
  [[nodiscard]] std::optional<std::string> readAll(std::string_view path, std::error_code& ec);
  // The whole file when it holds at most `maxBytes`: the size is checked
  // before anything is read, and no more than the size found is read; EFBIG
  // when it is larger.
  [[nodiscard]] std::optional<std::string> readAll(std::string_view path, std::error_code& ec, uint64_t maxBytes);
  [[nodiscard]] bool writeAll(std::string_view path, std::string_view data, std::error_code& ec);
  // Makes the writes of the "mem:" file `path` (created when missing) fail as
  // `fault` says, from now on; WriteFault{} ends it. EINVAL for a disk path.
  [[nodiscard]] bool injectWriteFault(std::string_view path, WriteFault fault, std::error_code& ec);

  // True when `path` names the in-memory file system ("mem:" prefix, any case).
  static bool isMemoryPath(std::string_view path);
  // "*" and "?" wildcard match, case-insensitive; "*.*" also matches names without a dot.
  static bool matchMask(std::string_view name, std::string_view mask);

 private:
  static std::vector<DirEntry> listDisk(std::string_view folder, std::string_view mask);

  std::unique_ptr<MemStore> mem_;
};

// A system error said in Italian, for the user ("Permesso negato").
std::string italianMessage(const std::error_code& ec);

}  // namespace kob::files
