// RecordCache: blocks of consecutive records of a table held in memory,
// bounded by a number of bytes; the least recently used block goes first, so
// a walk in an index's order keeps its working set however large the table.
// The owner writes through it (patch), and drops it when records move (pack,
// zap) or, on a shared table, when another workstation wrote (the table's
// change stamp moved on).
#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace kob::dbf {

class RecordCache {
 public:
  static constexpr size_t kBlockBytes = 64 * 1024;
  static constexpr size_t kDefaultBytes = 16u << 20;

  explicit RecordCache(size_t recordLength, size_t limitBytes = kDefaultBytes)
      : recLen_(recordLength),
        perBlock_(std::max<size_t>(1, kBlockBytes / recordLength)),
        maxBlocks_(std::max<size_t>(2, limitBytes / (perBlock_ * recordLength))) {}

  // Records per block, the block of record n (1-based), and blocks kept at most.
  size_t perBlock() const { return perBlock_; }
  uint64_t blockOf(uint32_t n) const { return (n - 1) / perBlock_; }
  size_t maxBlocks() const { return maxBlocks_; }
  size_t blocks() const { return map_.size(); }

  // The cached bytes of record n, or null; a hit makes its block the most recent.
  const char* find(uint32_t n) {
    Slot* s = slotOf(n, true);
    return s ? s->data.data() + (n - 1 - s->block * perBlock_) * recLen_ : nullptr;
  }
  // Stores a block read from the file: `records` records from the block's first.
  void store(uint64_t block, std::string data) {
    auto it = map_.find(block);
    if (it != map_.end()) {
      lru_.erase(it->second);
      map_.erase(it);
    }
    while (map_.size() >= maxBlocks_) {
      map_.erase(lru_.back().block);
      lru_.pop_back();
    }
    lru_.push_front(Slot{block, data.size() / recLen_, std::move(data)});
    map_[block] = lru_.begin();
  }
  // Keeps a cached copy in step with a record written to the file.
  void patch(uint32_t n, const std::string& rec) {
    if (Slot* s = slotOf(n, false)) s->data.replace((n - 1 - s->block * perBlock_) * recLen_, recLen_, rec);
  }
  void clear() {
    map_.clear();
    lru_.clear();
  }

 private:
  struct Slot {
    uint64_t block = ~0ull;
    size_t records = 0;
    std::string data;
  };
  Slot* slotOf(uint32_t n, bool touch) {
    if (n == 0) return nullptr;
    auto it = map_.find(blockOf(n));
    if (it == map_.end()) return nullptr;
    Slot& s = *it->second;
    if (n - 1 - s.block * perBlock_ >= s.records) return nullptr;
    if (touch && it->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, it->second);
    return &s;
  }

  size_t recLen_;
  size_t perBlock_;
  size_t maxBlocks_;
  std::list<Slot> lru_;  // most recent first
  std::unordered_map<uint64_t, std::list<Slot>::iterator> map_;
};

}  // namespace kob::dbf
