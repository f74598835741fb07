// RecordCache: blocks of consecutive records of a table held in memory,
// bounded by a number of bytes; the least recently used block goes first, so
// a walk in an index's order keeps its working set however large the table.
// The owner writes through it (patch), and drops it when records move (pack,
// zap) or, on a shared table, when another workstation wrote (the table's
// change stamp moved on).
//
// The cache takes the memory it is allowed only when a walk shows it needs
// it: it starts with room for a few blocks and doubles that room each time a
// block it let go is asked for again while the full cache would still have
// held it (the blocks let go are remembered by number, up to as many as the
// full cache holds). A walk in record order never comes back to a block, so
// it keeps reading into the same few buffers: no memory to fault in, no
// allocation per block. The buffers of the blocks let go are used again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kob::dbf {

class RecordCache {
 public:
  static constexpr size_t kBlockBytes = 64 * 1024;
  static constexpr size_t kDefaultBytes = 16u << 20;
  static constexpr size_t kStartBlocks = 16;  // the room at first, grown by a walk that comes back

  explicit RecordCache(size_t recordLength, size_t limitBytes = kDefaultBytes)
      : recLen_(recordLength),
        perBlock_(std::max<size_t>(1, kBlockBytes / recordLength)),
        maxBlocks_(std::max<size_t>(2, limitBytes / (perBlock_ * recordLength))),
        room_(std::min(maxBlocks_, kStartBlocks)) {}

  // Records per block, the block of record n (1-based), and blocks kept at most.
  size_t perBlock() const { return perBlock_; }
  uint64_t blockOf(uint32_t n) const { return (n - 1) / perBlock_; }
  size_t maxBlocks() const { return maxBlocks_; }
  // Blocks held now, and blocks the cache allows itself at present.
  size_t blocks() const { return map_.size(); }
  size_t room() const { return room_; }
  // The caller knows its reads will come back to the blocks: the cache
  // allows itself all its room at once.
  void takeAllRoom() { room_ = maxBlocks_; }

  // The cached bytes of record n, or null; a hit makes its block the most recent.
  const char* find(uint32_t n) {
    if (n == 0) return nullptr;
    const uint64_t block = blockOf(n);
    // A walk stays in one block for many records: the most recent is looked at first.
    Slot* s = head_ >= 0 && slots_[static_cast<size_t>(head_)].block == block ? &slots_[static_cast<size_t>(head_)]
                                                                             : slotOf(block, true);
    return s ? recordIn(*s, n) : nullptr;
  }
  // A buffer to read block `block` into (room for perBlock() records); the
  // block is cached once `store(block, bytes)` says how much was read. Until
  // then the block is not cached (a failed read leaves nothing behind).
  char* reserve(uint64_t block) {
    drop(block);
    if (pending_ < 0) pending_ = takeSlot(block);
    return slots_[static_cast<size_t>(pending_)].data.get();
  }
  // The block read into the buffer of reserve: its first `bytes` bytes.
  void store(uint64_t block, size_t bytes) {
    if (pending_ < 0) return;
    const int i = std::exchange(pending_, -1);
    Slot& s = slots_[static_cast<size_t>(i)];
    s.block = block;
    s.records = std::min(bytes / recLen_, perBlock_);
    map_[block] = i;
    linkFront(i);
  }
  // Stores a block held in a string: `records` records from the block's first.
  void store(uint64_t block, const std::string& data) {
    char* buf = reserve(block);
    const size_t bytes = std::min(data.size(), perBlock_ * recLen_);
    std::memcpy(buf, data.data(), bytes);
    store(block, bytes);
  }
  // Keeps a cached copy in step with a record written to the file.
  void patch(uint32_t n, const std::string& rec) {
    if (n == 0) return;
    if (Slot* s = slotOf(blockOf(n), false)) {
      char* at = recordIn(*s, n);
      if (at) std::memcpy(at, rec.data(), std::min(rec.size(), recLen_));
    }
  }
  // Forgets every block; the buffers and the room learnt are kept.
  void clear() {
    for (const auto& [block, i] : map_) {
      slots_[static_cast<size_t>(i)].block = kNone;
      slots_[static_cast<size_t>(i)].prev = slots_[static_cast<size_t>(i)].next = -1;
      free_.push_back(i);
    }
    map_.clear();
    head_ = tail_ = -1;
  }

 private:
  static constexpr uint64_t kNone = ~0ull;
  struct Slot {
    uint64_t block = kNone;
    size_t records = 0;
    std::unique_ptr<char[]> data;
    int prev = -1, next = -1;  // the recency list, most recent first
  };

  char* recordIn(Slot& s, uint32_t n) const {
    const uint64_t at = n - 1 - s.block * perBlock_;
    return at < s.records ? s.data.get() + at * recLen_ : nullptr;
  }
  Slot* slotOf(uint64_t block, bool touch) {
    auto it = map_.find(block);
    if (it == map_.end()) return nullptr;
    if (touch && head_ != it->second) {
      unlink(it->second);
      linkFront(it->second);
    }
    return &slots_[static_cast<size_t>(it->second)];
  }
  // Takes a block out of the cache (its buffer goes to the free ones).
  void drop(uint64_t block) {
    auto it = map_.find(block);
    if (it == map_.end()) return;
    const int i = it->second;
    map_.erase(it);
    unlink(i);
    slots_[static_cast<size_t>(i)].block = kNone;
    free_.push_back(i);
  }
  // A slot for `block`: a free one, a new one while there is room (more room
  // when the block was let go not long ago), else the least recent block's.
  int takeSlot(uint64_t block) {
    if (comesBack(block)) room_ = std::min(maxBlocks_, room_ * 2);
    if (!free_.empty()) {
      const int i = free_.back();
      free_.pop_back();
      return i;
    }
    if (slots_.size() < room_) {
      slots_.push_back(Slot{kNone, 0, std::unique_ptr<char[]>(new char[perBlock_ * recLen_])});
      return static_cast<int>(slots_.size() - 1);
    }
    const int i = tail_;
    Slot& s = slots_[static_cast<size_t>(i)];
    remember(s.block);
    map_.erase(s.block);
    unlink(i);
    s.block = kNone;
    return i;
  }
  // Blocks let go, by number, as many as the full cache holds.
  void remember(uint64_t block) {
    const uint64_t serial = ++letGo_;
    gone_[block] = serial;
    order_.emplace_back(block, serial);
    while (order_.size() > maxBlocks_) {
      auto it = gone_.find(order_.front().first);
      if (it != gone_.end() && it->second == order_.front().second) gone_.erase(it);
      order_.pop_front();
    }
  }
  bool comesBack(uint64_t block) {
    if (room_ >= maxBlocks_) return false;
    auto it = gone_.find(block);
    if (it == gone_.end()) return false;
    gone_.erase(it);
    return true;
  }
  void unlink(int i) {
    Slot& s = slots_[static_cast<size_t>(i)];
    (s.prev >= 0 ? slots_[static_cast<size_t>(s.prev)].next : head_) = s.next;
    (s.next >= 0 ? slots_[static_cast<size_t>(s.next)].prev : tail_) = s.prev;
    s.prev = s.next = -1;
  }
  void linkFront(int i) {
    Slot& s = slots_[static_cast<size_t>(i)];
    s.prev = -1;
    s.next = head_;
    (head_ >= 0 ? slots_[static_cast<size_t>(head_)].prev : tail_) = i;
    head_ = i;
  }

  size_t recLen_;
  size_t perBlock_;
  size_t maxBlocks_;
  size_t room_;                              // slots the cache allows itself now
  std::vector<Slot> slots_;                  // every buffer taken so far
  std::unordered_map<uint64_t, int> map_;    // block -> slot
  std::vector<int> free_;                    // slots holding no block
  int head_ = -1, tail_ = -1;                // most and least recent
  int pending_ = -1;                         // the slot of reserve, not yet stored
  std::unordered_map<uint64_t, uint64_t> gone_;          // blocks let go -> when
  std::deque<std::pair<uint64_t, uint64_t>> order_;      // in the order let go
  uint64_t letGo_ = 0;
};

}  // namespace kob::dbf
