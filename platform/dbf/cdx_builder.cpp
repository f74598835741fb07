// Bottom-up bulk build of a tag tree.
#include "platform/dbf/cdx_builder.h"

#include <algorithm>
#include <cstring>

#include "platform/core/error.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {

namespace {

// Pages waiting in buffer_ are written once this many have gathered (with 512-byte pages, 128 KiB
// per write).
constexpr size_t kBatchPages = 256;

}  // namespace

CdxBulkBuilder::CdxBulkBuilder(CdxPager& pager, uint16_t keyLength, uint8_t pad, bool freePagesFirst)
    : pager_(pager), keyLength_(keyLength), pad_(pad), freePages_(freePagesFirst) {
  leaf_.keyLength = keyLength;
}

// The first leaf page is claimed before any key arrives, so an empty feed still emits one empty
// leaf, marked root, and returns its page. Without freePages_, startAtEnd must run first so that
// claimPage hands out pages from the end of the file.
uint32_t CdxBulkBuilder::run(const CdxFeed& next, bool unique) {
  if (!freePages_) startAtEnd();
  leafPage_ = claimPage();
  std::string key, prev;
  uint32_t recno = 0, prevRecno = 0;
  bool any = false;
  while (next(key, recno)) {
    // Keys are padded or cut to the fixed key length with the pad byte, so the order check, prefix
    // sharing and trailing-pad counts all work on equal widths.
    key.resize(keyLength_, static_cast<char>(pad_));
    if (any) {
      // The check covers (key, recno), so an equal pair is rejected too, not just a smaller one.
      if (cdxCompare(prev, prevRecno, key, recno) >= 0)
        throw CdxFault{eg::kArg, sub::kCorrupt, 0, "Chiavi non ordinate nella creazione dell'indice"};
      // A skipped duplicate leaves prev and prevRecno on the kept first entry, so later entries
      // are still checked against it.
      if (unique && prev == key) continue;
    }
    addToLeaf(key, recno);
    // A swap rather than a copy: next() overwrites key on the following call anyway.
    prev.swap(key);
    prevRecno = recno;
    any = true;
  }
  // This must be read before the final flushLeaf, which appends the last leaf to leaves_. If no
  // leaf was flushed earlier, the last leaf is the only one and is the root.
  bool single = leaves_.pages.empty();
  uint32_t only = leafPage_;
  flushLeaf(false);
  uint32_t root = single ? only : buildInterior(leaves_);
  flushBuffer();
  return root;
}

void CdxBulkBuilder::addToLeaf(const std::string& key, uint32_t recno) {
  size_t trail = cdxTrailingPad(key, pad_);
  size_t n = leaf_.count();
  // The duplicate count is capped so that it never overlaps the trailing pad. For example, with
  // key length 10, a previous key "ABCD" and a new key "ABXY", both padded: trail 6, shared 2, so
  // data = 10 - 2 - 6 = 2 stored bytes.
  size_t dup = n ? std::min(cdxSharedPrefix(leaf_.lastKey(), key), keyLength_ - trail) : 0;
  size_t data = keyLength_ - dup - trail;
  uint32_t maxRecno = std::max(maxRecno_, recno);
  // Entry width grows with the largest recno in the leaf, so one bigger recno can widen every
  // entry; hence the check uses (n + 1) entries at the new width.
  size_t bytes = CdxLeafBits::forNode(keyLength_, maxRecno).bytes;
  // n > 0 lets a fresh leaf take its first key whatever its size.
  if (n > 0 && (n + 1) * bytes + dataBytes_ + data > CdxNode::kLeafSpace) {
    flushLeaf(true);
    // In the fresh leaf the key shares no prefix, and only its own recno sets the entry width.
    data = keyLength_ - trail;
    maxRecno = recno;
  }
  leaf_.keys.append(key);
  leaf_.recnos.push_back(recno);
  maxRecno_ = maxRecno;
  dataBytes_ += data;
}

void CdxBulkBuilder::flushLeaf(bool more) {
  // The next leaf's page is claimed now so that this leaf's right link can name it; that page then
  // becomes leafPage_.
  uint32_t following = more ? claimPage() : kCdxNone;
  leaf_.attr = CdxNode::kLeafBit;
  // Only a leaf that is both the first and the last one is the root.
  if (!more && prevLeafPage_ == kCdxNone) leaf_.attr |= CdxNode::kRootBit;
  leaf_.left = prevLeafPage_;
  leaf_.right = following;
  emit(leafPage_, leaf_);
  // An empty leaf (empty feed) gets no entry one level up.
  if (leaf_.count() > 0) {
    leaves_.keys.append(leaf_.lastKey());
    leaves_.recnos.push_back(leaf_.recnos.back());
    leaves_.pages.push_back(leafPage_);
  }
  prevLeafPage_ = leafPage_;
  leafPage_ = following;
  leaf_.keys.clear();
  leaf_.recnos.clear();
  maxRecno_ = 0;
  dataBytes_ = 0;
}

uint32_t CdxBulkBuilder::buildInterior(Level& below) {
  const size_t cap = CdxNode::interiorCapacity(keyLength_);
  const size_t kl = keyLength_;
  while (below.pages.size() > 1) {
    Level up;
    // Entries are spread evenly over the fewest nodes. For example, with cap 20 and n 41: nodes 3,
    // per 14, giving nodes of 14, 14 and 13.
    size_t n = below.pages.size(), nodes = (n + cap - 1) / cap, per = (n + nodes - 1) / nodes;
    std::vector<uint32_t> pages;  // the level's pages, claimed in order, for the sibling links
    // All pages of the level are claimed first, so each node knows its right sibling before it is
    // emitted.
    for (size_t from = 0; from < n; from += per) pages.push_back(claimPage());
    for (size_t j = 0, from = 0; from < n; ++j, from += per) {
      size_t to = std::min(n, from + per);
      CdxNode node;
      // A level of one node is the top, and the loop then ends.
      node.attr = nodes == 1 ? CdxNode::kRootBit : 0;
      node.keyLength = keyLength_;
      node.keys.assign(below.keys, from * kl, (to - from) * kl);
      node.recnos.assign(below.recnos.begin() + static_cast<std::ptrdiff_t>(from),
                         below.recnos.begin() + static_cast<std::ptrdiff_t>(to));
      node.children.assign(below.pages.begin() + static_cast<std::ptrdiff_t>(from),
                           below.pages.begin() + static_cast<std::ptrdiff_t>(to));
      const uint32_t page = pages[j];
      node.left = j ? pages[j - 1] : kCdxNone;
      node.right = to < n ? pages[j + 1] : kCdxNone;
      emit(page, node);
      up.keys.append(node.lastKey());
      up.recnos.push_back(node.recnos.back());
      up.pages.push_back(page);
    }
    below = std::move(up);
  }
  return below.pages.front();
}

void CdxBulkBuilder::startAtEnd() {
  // The file size is rounded up to whole pages, never below the two pages of the file header. For
  // example, a size of 1500 becomes 1536.
  uint64_t end = (pager_.size() + kCdxPageSize - 1) / kCdxPageSize * kCdxPageSize;
  start_ = nextPage_ = static_cast<uint32_t>(std::max<uint64_t>(end, 2 * kCdxPageSize));
}

uint32_t CdxBulkBuilder::claimPage() {
  if (freePages_) {
    // The pages claimed are written later: the list is not looked at again
    // once the end of the file has been reached.
    if (const uint32_t page = pager_.takeFree(); page != 0) return page;
    freePages_ = false;
    startAtEnd();
  }
  // Page offsets must stay below kCdxNone, the value that means no page.
  if (uint64_t{nextPage_} + kCdxPageSize >= kCdxNone)
    throw CdxFault{eg::kLimit, sub::kWrite, 0, "Indice troppo grande"};
  uint32_t p = nextPage_;
  nextPage_ += static_cast<uint32_t>(kCdxPageSize);
  return p;
}

void CdxBulkBuilder::emit(uint32_t page, const CdxNode& node) {
  // The buffer holds only consecutive pages; a page anywhere else writes out what is buffered
  // first.
  if (!buffer_.empty() && page != bufferStart_ + buffer_.size()) flushBuffer();
  if (buffer_.empty()) bufferStart_ = page;
  size_t at = buffer_.size();
  buffer_.resize(at + kCdxPageSize);
  node.encode(pad_, buffer_.data() + at);
  if (buffer_.size() >= kBatchPages * kCdxPageSize) flushBuffer();
}

void CdxBulkBuilder::flushBuffer() {
  if (buffer_.empty()) return;
  pager_.write(bufferStart_, buffer_.data(), buffer_.size());
  buffer_.clear();
}

void CdxBulkBuilder::abandon() {
  buffer_.clear();
  // start_ 0 means no page was taken from the end, so there is nothing to cut.
  if (start_ != 0 && pager_.size() > start_) {
    // The build's failure is what is reported; pages left past the start
    // when the cut fails are unused and only waste room.
    std::error_code ec;
    if (!pager_.truncate(start_, ec)) pager_.dropCache();
  }
  // Cached pages may come from the discarded build, so the cache is dropped in every case.
  pager_.dropCache();
}

}  // namespace kob::dbf
