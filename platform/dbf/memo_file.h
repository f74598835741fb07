// The FPT memo file: a 512-byte header (next free block, big-endian, at 0;
// block size, big-endian 16 bits, at 6), then blocks; a memo starts on a block
// with its type (1 = text, big-endian 32 bits) and its length (big-endian 32
// bits) followed by the bytes, binary-safe.
//
// Several processes may share one memo file: the next free block is re-read
// and advanced under a byte-range lock, so two writers never get the same
// blocks. While nobody else can write (the table locked whole, or open
// exclusive) the next free block is read once and kept in memory, and the
// header is written when that ends; a stop before leaves the header behind
// the end of the file, and an allocation never starts before that end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/files/filesystem.h"

namespace kob::dbf {

class MemoFile {
 public:
  static constexpr size_t kHeaderSize = 512;
  static constexpr uint32_t kTypeText = 1;

  // Creates an empty memo file with the given block size (32..32768 bytes).
  static bool create(files::FileSystem& fs, std::string_view path, int blockSize, Ref<ErrorObject>& err);
  // Opens it; a missing file gives the memo-open error (21/1002/OS 2), a bad
  // header a corruption error naming the file.
  static std::unique_ptr<MemoFile> open(files::FileSystem& fs, std::string_view path, bool readOnly,
                                        Ref<ErrorObject>& err);

  // The memo stored from `block` ("" for block 0). A block out of range or a
  // length past the end of the file gives a corruption error.
  bool read(uint32_t block, std::string& out, Ref<ErrorObject>& err);
  // Writes `data` at newly allocated blocks and returns the first through
  // `block`; empty data gives block 0. A memo is never rewritten in place:
  // the record's own write switches it to the new blocks, so that no stop
  // between the two leaves a record with a memo it was not written with. The
  // old blocks stay unused until the table is packed.
  bool write(std::string_view data, uint32_t& block, Ref<ErrorObject>& err);

  // Nobody else allocates from now on (the caller holds the table whole).
  void holdAllocation() { holding_ = true; }
  // Others may allocate again: the next free block kept in memory goes to
  // the header when it moved.
  [[nodiscard]] bool endHeldAllocation(Ref<ErrorObject>& err);

  uint32_t blockSize() const { return blockSize_; }
  const std::string& path() const { return path_; }

 private:
  MemoFile(files::File f, std::string path, uint32_t blockSize)
      : file_(std::move(f)), path_(std::move(path)), blockSize_(blockSize) {}
  bool allocate(uint32_t blocks, uint32_t& first, Ref<ErrorObject>& err);
  Ref<ErrorObject> ioError(int sub, const std::error_code& ec) const;

  files::File file_;
  std::string path_;
  uint32_t blockSize_;
  bool holding_ = false;  // nobody else allocates
  bool known_ = false;    // next_ is the next free block
  bool moved_ = false;    // next_ is not in the header yet
  uint64_t next_ = 0;
};

}  // namespace kob::dbf
