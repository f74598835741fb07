// The page store under a compound index file: positional reads and writes of
// 512-byte pages, a bounded cache of decoded nodes shared by every tag of the
// file (least recently used pages go first), and page allocation from the
// free-page list whose head lives at offset 4 of the file header (each free page
// holds the offset of the next one in its first 4 bytes, 0 ends the list).
//
// While the file is marked as being updated (the marker written by the store
// before any change), single-page writes are held in a bounded set of dirty
// pages and written in offset order when the update ends, when the set is
// full, or before a larger write; reads see the held pages. A flush hook
// sees every run before it is written (the store journals them there), so a
// writer killed meanwhile leaves the marker set and pages the next holder of
// the write lock can write again. The images of the pages written in part
// (the file header, the tags' headers) are kept as this process last wrote
// them, so that the next update starts from them without reading the file;
// they go with the node cache (dropCache), as every change of another process
// moves the file's change counter on.
//
// Nodes are changed in place: `edit` hands out the decoded node of a page,
// which stays with the pager, changed, until its page is written; while
// writes are held a changed node is encoded once, when the held pages are
// flushed, however many times it changed meanwhile. One change of a tree runs
// inside a Change, during which the nodes it edits stay where they are even
// if a flush writes them (they are encoded again at the next one); when writes
// are not held the changed nodes are written when the Change ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <functional>
#include <utility>
#include <vector>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/dbf/cdx_node.h"
#include "platform/files/filesystem.h"

namespace kob::dbf {

// A failure inside the index code; CdxFile turns it into an error object naming the file.
struct CdxFault {
  int genCode = 0;
  int subCode = 0;
  int osCode = 0;
  std::string description;
};

class CdxPager {
 public:
  static constexpr size_t kDefaultLimit = 1024;  // pages

  CdxPager(files::File file, bool readOnly);

  files::File& file() { return file_; }
  const std::string& path() const { return file_.path(); }
  bool readOnly() const { return readOnly_; }

  // Raw I/O; a short read is a damaged file, any failure throws CdxFault.
  void read(uint64_t offset, void* buf, size_t n);
  void write(uint64_t offset, const void* buf, size_t n);

  // Holds single-page writes from now on (the file must be marked as being
  // updated), or writes the held pages and stops holding; throws CdxFault.
  void holdWrites(bool hold);
  // Writes the held pages in offset order; throws CdxFault.
  void flush();
  // As flush, but the file's first page, when held, is not written: its
  // image comes back in `first` (left empty when it is not held), for the
  // caller to write last. The hook sees it with the others.
  void flushButFirstPage(std::string& first);
  // Called with the runs (offset, bytes) a flush is about to write, before
  // the first of them is written; throwing stops the flush with nothing written.
  using FlushHook = std::function<void(const std::vector<std::pair<uint64_t, std::string>>&)>;
  void setFlushHook(FlushHook hook) { flushHook_ = std::move(hook); }
  // Drops the held pages and every cached page, and stops holding.
  void discardHeld();
  // Cuts the file to `size`, dropping held pages beyond it; false on failure.
  [[nodiscard]] bool truncate(uint64_t size, std::error_code& ec);

  uint64_t size() const { return size_; }
  void reloadSize();
  // Reads the file's first `n` bytes (fewer when it is shorter) at once:
  // until forgetPreread, reads within them take these bytes instead of the
  // file (the header, the tag directory and the tags' headers of an open).
  void preread(size_t n);
  void forgetPreread() { preread_.clear(); }
  uint64_t pageLimit() const { return size_ / kCdxPageSize + 1; }  // bound for every walk
  // Throws unless `page` is a node page inside the file.
  void checkPage(uint32_t page);

  // The decoded node at `page` (shared: stays valid after eviction).
  std::shared_ptr<const CdxNode> node(uint32_t page, uint16_t keyLength, uint8_t pad);
  // Writes a node (encoded at once unless writes are held); `cache` keeps the decoded copy.
  void put(uint32_t page, CdxNode node, uint8_t pad, bool cache = true);
  // The node at `page`, to change in place; call only inside a Change, and again
  // after any other call of the pager (which may have written it).
  CdxNode& edit(uint32_t page, uint16_t keyLength, uint8_t pad);
  class Change {
   public:
    explicit Change(CdxPager& pager) : pager_(pager) { ++pager_.busy_; }
    ~Change() {
      if (!ended_) --pager_.busy_;
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    // Ends the change: writes its nodes when writes are not held, or flushes when
    // the held pages are past their limit; throws CdxFault.
    void end() {
      ended_ = true;
      --pager_.busy_;
      pager_.settle();
    }

   private:
    CdxPager& pager_;
    bool ended_ = false;
  };
  struct Head {
    uint16_t attr = 0;
    uint16_t count = 0;
    uint32_t left = kCdxNone;
    uint32_t right = kCdxNone;
  };
  Head head(uint32_t page);  // the first 12 bytes of a node, without decoding

  uint32_t allocate();  // a free page, or a new one at the end
  uint32_t takeFree();  // the first page of the free list, 0 when the list is empty
  uint32_t allocateAtEnd(size_t pages);  // `pages` contiguous new pages
  void release(uint32_t page);

  void dropCache();
  void setCacheLimit(size_t pages);
  size_t cacheLimit() const { return limit_; }
  size_t cached() const { return map_.size(); }
  size_t held() const { return dirty_.size(); }
  size_t edited() const { return edits_.size(); }

  static constexpr size_t kHeldLimit = 4096;  // pages held before they are written

 private:
  struct Slot {
    uint32_t page;
    uint16_t keyLength;
    uint8_t pad;
    std::shared_ptr<const CdxNode> node;
  };
  struct Edit {
    std::shared_ptr<CdxNode> node;
    uint8_t pad = 0;
  };
  void settle();
  void encodeEdits();
  void writeEdits();
  void overlayEdits(uint64_t offset, uint8_t* buf, size_t n);
  void dropEdit(uint64_t index, bool whole);
  std::shared_ptr<CdxNode> decodeAt(uint32_t page, uint16_t keyLength, uint8_t pad);
  void remember(uint32_t page, uint16_t keyLength, uint8_t pad, std::shared_ptr<const CdxNode> n);
  void forget(uint32_t page);
  [[noreturn]] void corrupt(const std::string& what) const;
  using Page = std::array<uint8_t, kCdxPageSize>;
  void writeThrough(uint64_t offset, const void* buf, size_t n);
  void readThrough(uint64_t offset, void* buf, size_t n);
  std::string preread_;  // the file's first bytes, read at once (preread)
  Page& heldPage(uint64_t index, bool whole);
  uint64_t heldEnd() const;
  void flushRuns(std::string* first);
  void keepImages();
  void patchImages(uint64_t offset, const void* buf, size_t n);
  static constexpr size_t kImageLimit = 256;  // pages written in part whose images are kept

  files::File file_;
  bool readOnly_;
  uint64_t size_ = 0;
  size_t limit_ = kDefaultLimit;
  bool holding_ = false;
  std::map<uint64_t, Page> dirty_;
  std::vector<uint64_t> partial_;                  // held pages begun from their old bytes
  std::unordered_map<uint64_t, Page> images_;      // pages written in part, as written last
  FlushHook flushHook_;  // page index -> its image, written at flush
  std::unordered_map<uint32_t, Edit> edits_;  // changed nodes, by page
  int busy_ = 0;                              // Changes in progress
  std::list<Slot> lru_;  // most recent first
  std::unordered_map<uint32_t, std::list<Slot>::iterator> map_;
};

}  // namespace kob::dbf
