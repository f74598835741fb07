// Bottom-up construction of a tag tree from keys that arrive already sorted:
// leaves are packed full one after another at the end of the file, chained left
// to right, then each interior level is packed over the one below until a single
// root remains. Pages are written in large sequential batches. With `freePagesFirst`
// the pages come from the file's free-page list while it has any (the old tree's,
// released just before), and only then from the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/cdx_node.h"
#include "platform/dbf/cdx_pager.h"
#include "platform/dbf/cdx_tag_index.h"

namespace kob::dbf {

class CdxBulkBuilder {
 public:
  CdxBulkBuilder(CdxPager& pager, uint16_t keyLength, uint8_t pad, bool freePagesFirst = false);
  // Consumes `next` and returns the root page. Keys out of order throw CdxFault; a unique
  // tree keeps the first entry of each key.
  uint32_t run(const CdxFeed& next, bool unique);
  // Returns the pages written so far to the free list (after a failed run).
  void abandon();

 private:
  struct Level {  // the (upper bound, page) entries one level up
    std::string keys;
    std::vector<uint32_t> recnos;
    std::vector<uint32_t> pages;
  };
  void addToLeaf(const std::string& key, uint32_t recno);
  void flushLeaf(bool more);
  uint32_t buildInterior(Level& below);
  uint32_t claimPage();
  void emit(uint32_t page, const CdxNode& node);
  void flushBuffer();
  void startAtEnd();  // pages from the end of the file from now on

  CdxPager& pager_;
  uint16_t keyLength_;
  uint8_t pad_;
  bool freePages_;         // pages from the free list until it is empty
  uint32_t start_ = 0;     // first page of the run at the end of the file (0: none yet)
  uint32_t nextPage_ = 0;  // next page to hand out at the end of the file
  std::vector<uint8_t> buffer_;
  uint32_t bufferStart_ = 0;
  // The leaf being filled and its packed size.
  CdxNode leaf_;
  uint32_t leafPage_ = kCdxNone;
  uint32_t prevLeafPage_ = kCdxNone;
  uint32_t maxRecno_ = 0;
  size_t dataBytes_ = 0;
  Level leaves_;
};

}  // namespace kob::dbf
