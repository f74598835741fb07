// OrderScratch: the buffers in which an order's keys are gathered and sorted
// while it is built, kept by the work areas from one build to the next. An
// order built again and again (a register builds its order on every print)
// would otherwise hand megabytes back to the system at the end of each build
// and fault them in afresh at the start of the next. A build started inside
// another one (from a key or condition that builds an order itself) gets
// buffers of its own; kept buffers grown past kKept are let go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kob::dbf {

// One key of an order being built: its place in the arena and its record.
struct KeyEntry {
  // The key's first sixteen bytes, big-endian: most comparisons end there.
  uint64_t head[2];
  size_t offset;
  uint32_t length, recno;
};

class OrderScratch {
 public:
  struct Buffers {
    std::string arena;  // the keys side by side
    std::vector<KeyEntry> entries;
  };
  static constexpr size_t kKept = size_t{32} << 20;

  // The buffers of one build for the life of the scope, empty at the start:
  // the kept ones when no other build holds them, fresh ones otherwise.
  class Lease {
   public:
    explicit Lease(OrderScratch& s) : scratch_(s), kept_(!s.inUse_) {
      if (!kept_) return;
      s.inUse_ = true;
      s.kept_.arena.clear();
      s.kept_.entries.clear();
    }
    ~Lease() {
      if (!kept_) return;
      scratch_.inUse_ = false;
      Buffers& b = scratch_.kept_;
      if (b.arena.capacity() + b.entries.capacity() * sizeof(KeyEntry) > kKept) {
        // Swapped out rather than assigned: a string assigned an empty one
        // keeps its room.
        std::string().swap(b.arena);
        std::vector<KeyEntry>().swap(b.entries);
      }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    std::string& arena() { return kept_ ? scratch_.kept_.arena : own_.arena; }
    std::vector<KeyEntry>& entries() { return kept_ ? scratch_.kept_.entries : own_.entries; }

   private:
    OrderScratch& scratch_;
    bool kept_;
    Buffers own_;
  };

 private:
  Buffers kept_;
  bool inUse_ = false;
};

}  // namespace kob::dbf
