// RecordCache: blocks of consecutive records of a table held in memory, for
// tables nobody else writes (exclusive opens). Direct-mapped, bounded: at most
// kSlots blocks of about kBlockBytes each. The owner writes through it (patch)
// and drops it when records move (pack, zap, a longer file).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kob::dbf {

class RecordCache {
 public:
  static constexpr size_t kBlockBytes = 64 * 1024;
  static constexpr size_t kSlots = 64;  // 4 MiB in all

  explicit RecordCache(size_t recordLength)
      : recLen_(recordLength), perBlock_(std::max<size_t>(1, kBlockBytes / recordLength)), slots_(kSlots) {}

  // Records per block and the block of record n (1-based).
  size_t perBlock() const { return perBlock_; }
  uint64_t blockOf(uint32_t n) const { return (n - 1) / perBlock_; }

  // The cached bytes of record n, or null.
  const char* find(uint32_t n) const {
    const Slot& s = slots_[blockOf(n) % kSlots];
    uint64_t first = blockOf(n) * perBlock_ + 1;
    if (s.block != blockOf(n) || n - first >= s.records) return nullptr;
    return s.data.data() + (n - first) * recLen_;
  }
  // Stores a block read from the file: `records` records from the block's first.
  void store(uint64_t block, std::string data) {
    Slot& s = slots_[block % kSlots];
    s.block = block;
    s.records = data.size() / recLen_;
    s.data = std::move(data);
  }
  // Keeps a cached copy in step with a record written to the file.
  void patch(uint32_t n, const std::string& rec) {
    Slot& s = slots_[blockOf(n) % kSlots];
    uint64_t first = blockOf(n) * perBlock_ + 1;
    if (s.block == blockOf(n) && n - first < s.records) s.data.replace((n - first) * recLen_, recLen_, rec);
  }
  void clear() {
    for (auto& s : slots_) s = Slot();
  }

 private:
  struct Slot {
    uint64_t block = ~0ull;
    size_t records = 0;
    std::string data;
  };
  size_t recLen_;
  size_t perBlock_;
  std::vector<Slot> slots_;
};

}  // namespace kob::dbf
