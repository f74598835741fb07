// Page I/O, node cache and page allocation of a compound index file.
#include "platform/dbf/cdx_pager.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/error.h"
#include "platform/dbf/byte_order.h"
#include "platform/dbf/table_error.h"
#include "platform/dbf/update_steps.h"

namespace kob::dbf {

namespace {

// The free-page list's head is the 4 little-endian bytes at this offset of the file header; 0 or
// kCdxNone there means the list is empty.
constexpr uint64_t kFreeHeadOffset = 4;


}  // namespace

CdxPager::CdxPager(files::File file, bool readOnly) : file_(std::move(file)), readOnly_(readOnly) {
  // size_ is set before any I/O, so checkPage and allocateAtEnd start from the file's real length;
  // a failure to read the size throws CdxFault.
  reloadSize();
}

void CdxPager::corrupt(const std::string& what) const {
  throw CdxFault{eg::kCorruption, sub::kCorrupt, 0, "Indice danneggiato: " + what};
}

// With nothing held the range goes straight to readThrough; otherwise it is cut at page boundaries
// and each piece comes from the held page or the file. For example, offset 500 and n 30 give 12
// bytes from page 0 (within 500) and 18 bytes from page 1.
void CdxPager::read(uint64_t offset, void* buf, size_t n) {
  auto* out = static_cast<uint8_t*>(buf);
  if (dirty_.empty()) {
    readThrough(offset, out, n);
  } else {
    for (uint64_t at = offset, left = n; left > 0;) {
      const uint64_t index = at / kCdxPageSize, within = at % kCdxPageSize;
      const size_t part = static_cast<size_t>(std::min<uint64_t>(left, kCdxPageSize - within));
      uint8_t* to = out + (at - offset);
      auto it = dirty_.find(index);
      if (it != dirty_.end())
        std::memcpy(to, it->second.data() + within, part);
      else
        readThrough(at, to, part);
      at += part, left -= part;
    }
  }
  // Changed nodes not yet encoded are newer than their held pages, so they are laid over the
  // result last.
  if (!edits_.empty()) overlayEdits(offset, out, n);
}

// The changed nodes not encoded yet, over what a read found.
void CdxPager::overlayEdits(uint64_t offset, uint8_t* buf, size_t n) {
  // Keys of edits_ are page byte offsets, not page indexes, hence the multiplication by the page
  // size.
  for (uint64_t index = offset / kCdxPageSize; index * kCdxPageSize < offset + n; ++index) {
    auto it = edits_.find(static_cast<uint32_t>(index * kCdxPageSize));
    if (it == edits_.end()) continue;
    Page page{};
    it->second.node->encode(it->second.pad, page.data());
    // Only the overlap of this page with the requested range is copied; the same arithmetic
    // appears in patchImages.
    const uint64_t from = std::max(offset, index * kCdxPageSize);
    const uint64_t to = std::min(offset + n, (index + 1) * kCdxPageSize);
    std::memcpy(buf + (from - offset), page.data() + (from - index * kCdxPageSize), static_cast<size_t>(to - from));
  }
}

void CdxPager::preread(size_t n) {
  preread_.resize(n);
  std::error_code ec;
  // The buffer shrinks to the bytes actually read, so a file shorter than n keeps fewer bytes.
  preread_.resize(file_.readAt(0, preread_.data(), n, ec));
  if (ec) preread_.clear();  // the reads that follow go to the file and report it
}

void CdxPager::readThrough(uint64_t offset, void* buf, size_t n) {
  // The preread bytes serve a read only when the whole range lies inside them; a range that
  // crosses their end goes to the file.
  if (offset + n <= preread_.size()) {
    std::memcpy(buf, preread_.data() + offset, n);
    return;
  }
  std::error_code ec;
  size_t got = file_.readAt(offset, buf, n, ec);
  if (ec) throw CdxFault{eg::kRead, sub::kRead, ec.value(), "Errore di lettura dell'indice"};
  // A short read means the file ends before the page it points to, so it is reported as
  // corruption, not as an I/O error.
  if (got != n) corrupt("file troncato");
}

void CdxPager::write(uint64_t offset, const void* buf, size_t n) {
  if (readOnly_) throw CdxFault{eg::kReadOnly, sub::kReadOnly, 0, "Indice aperto in sola lettura"};
  if (n == 0) return;
  // Each edited page the write touches is resolved first; whole is true only when the write covers
  // the page entirely. Writing 512 bytes at 1024 drops the edit of page 2, while writing 4 bytes
  // at 1028 encodes it first.
  if (!edits_.empty())
    for (uint64_t index = offset / kCdxPageSize; index * kCdxPageSize < offset + n; ++index)
      dropEdit(index, offset <= index * kCdxPageSize && offset + n >= (index + 1) * kCdxPageSize);
  const uint64_t index = offset / kCdxPageSize;
  // Only a write within one page is held; a write spanning pages flushes the held pages first, so
  // that older held bytes cannot later overwrite it.
  if (!holding_ || (offset + n - 1) / kCdxPageSize != index) {
    flush();
    return writeThrough(offset, buf, n);
  }
  // A page not yet held would exceed kHeldLimit, so the set is written out before it is added.
  if (dirty_.size() >= kHeldLimit && !dirty_.count(index)) flush();
  // A full-page write passes whole, which skips reading the page's old bytes.
  std::memcpy(heldPage(index, n == kCdxPageSize).data() + offset % kCdxPageSize, buf, n);
  // size_ follows held writes past the file's end, so later page checks and appends see them.
  if (offset + n > size_) size_ = offset + n;
}

void CdxPager::writeThrough(uint64_t offset, const void* buf, size_t n) {
  // The preread copy could now be stale, so it is dropped before any write.
  preread_.clear();
  std::error_code ec;
  size_t done = file_.writeAt(offset, buf, n, ec);
  if (ec || done != n) {
    images_.clear();  // what reached the file is not known
    throw CdxFault{eg::kWrite, sub::kWrite, ec ? ec.value() : EIO, "Errore di scrittura dell'indice"};
  }
  // The kept images are patched only after the whole write succeeded.
  patchImages(offset, buf, n);
  if (offset + n > size_) size_ = offset + n;
}

// The kept images follow a write that passes through.
void CdxPager::patchImages(uint64_t offset, const void* buf, size_t n) {
  if (images_.empty()) return;
  const auto* in = static_cast<const uint8_t*>(buf);
  for (uint64_t index = offset / kCdxPageSize; index * kCdxPageSize < offset + n; ++index) {
    auto it = images_.find(index);
    if (it == images_.end()) continue;
    const uint64_t from = std::max(offset, index * kCdxPageSize);
    const uint64_t to = std::min(offset + n, (index + 1) * kCdxPageSize);
    std::memcpy(it->second.data() + (from - index * kCdxPageSize), in + (from - offset), static_cast<size_t>(to - from));
  }
}

// The held pages about to be written replace their kept images; those begun
// from their old bytes are kept from now on.
void CdxPager::keepImages() {
  // Pages begun from old bytes gain a kept image while fewer than kImageLimit are kept, or when
  // theirs already exists. Every kept image is then replaced by the held page about to be written.
  for (uint64_t index : partial_) {
    auto it = dirty_.find(index);
    if (it != dirty_.end() && (images_.size() < kImageLimit || images_.count(index))) images_[index] = it->second;
  }
  partial_.clear();
  for (auto& [index, image] : images_) {
    auto it = dirty_.find(index);
    if (it != dirty_.end()) image = it->second;
  }
}

// The image of a held page; a page not held yet starts from what the file
// has (zeros past its end), unless the write replaces it whole.
CdxPager::Page& CdxPager::heldPage(uint64_t index, bool whole) {
  // Sources in order: the page already held, its kept image, the file. A page replaced whole
  // starts as zeros, since the caller writes all 512 bytes.
  auto it = dirty_.find(index);
  if (it != dirty_.end()) return it->second;
  Page page{};
  const uint64_t offset = index * kCdxPageSize;
  if (!whole) partial_.push_back(index);
  auto kept = whole ? images_.end() : images_.find(index);
  if (kept != images_.end()) {
    page = kept->second;
  } else if (!whole && offset < size_) {
    std::error_code ec;
    // Only bytes below size_ are read. With size_ 1100 and index 2 (offset 1024), want is 76 and
    // the rest stays zero.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kCdxPageSize, size_ - offset));
    const size_t got = file_.readAt(offset, page.data(), want, ec);  // short: zeros follow
    if (ec || got > want) throw CdxFault{eg::kRead, sub::kRead, ec.value(), "Errore di lettura dell'indice"};
  }
  return dirty_.emplace(index, page).first->second;
}

// dirty_ is an ordered map, so its last key is the highest held page; the result is that page's
// end offset.
uint64_t CdxPager::heldEnd() const { return dirty_.empty() ? 0 : (dirty_.rbegin()->first + 1) * kCdxPageSize; }

// Runs of adjacent pages go out in one write each. The held pages past the
// end of the file are written whole; the file's true end is restored by
// writing only up to the size reached. The journal hook sees every run
// before the first one is written.
void CdxPager::flush() { flushRuns(nullptr); }

void CdxPager::flushButFirstPage(std::string& first) {
  first.clear();
  flushRuns(&first);
}

// Edits are first encoded into held pages; while a Change is open they stay edits and are encoded
// again at the next flush. Adjacent held pages are then joined into runs.
void CdxPager::flushRuns(std::string* first) {
  if (!edits_.empty()) {
    encodeEdits();
    if (busy_ == 0) {  // no change holds them: they go to the cache
      for (auto& [page, e] : edits_) {
        const uint16_t keyLength = e.node->keyLength;
        remember(page, keyLength, e.pad, std::move(e.node));
      }
      edits_.clear();
    }
  }
  if (dirty_.empty()) return;
  std::vector<std::pair<uint64_t, std::string>> runs;
  std::string run;
  uint64_t runStart = 0;
  auto endRun = [&] {
    if (run.empty()) return;
    // A run is cut at size_, so the file grows no further than the bytes written. With runStart
    // 1024, two pages held and size_ 1300, 276 bytes go out; a run starting past size_ is dropped.
    const uint64_t end = std::min<uint64_t>(runStart + run.size(), std::max(size_, runStart));
    if (end > runStart) runs.emplace_back(runStart, run.substr(0, static_cast<size_t>(end - runStart)));
    run.clear();
  };
  for (const auto& [index, page] : dirty_) {
    const uint64_t offset = index * kCdxPageSize;
    if (!run.empty() && offset != runStart + run.size()) endRun();
    if (run.empty()) runStart = offset;
    run.append(reinterpret_cast<const char*>(page.data()), page.size());
  }
  endRun();
  // The hook runs before dirty_ is cleared, so a hook that throws leaves every held page still
  // held.
  if (flushHook_) flushHook_(runs);
  keepImages();
  dirty_.clear();
  for (auto& [offset, bytes] : runs) {
    if (first && offset == 0) {
      // The first page stays with the caller; the rest of its run goes now.
      const size_t page = std::min(bytes.size(), kCdxPageSize);
      first->assign(bytes, 0, page);
      if (bytes.size() == page) continue;
      writeThrough(page, bytes.data() + page, bytes.size() - page);
    } else {
      writeThrough(offset, bytes.data(), bytes.size());
    }
    updateStepDone(UpdateStep::IndexPageWritten);
  }
}

void CdxPager::holdWrites(bool hold) {
  // Stopping flushes first; a read-only pager never holds.
  if (!hold) flush();
  holding_ = hold && !readOnly_;
}

void CdxPager::discardHeld() {
  // Edits are cleared before dropCache, which would otherwise encode them into held pages. size_
  // is then reloaded, having possibly grown from held pages.
  edits_.clear();
  dirty_.clear();
  partial_.clear();
  holding_ = false;
  dropCache();
  reloadSize();
}

bool CdxPager::truncate(uint64_t size, std::error_code& ec) {
  // Held pages from the rounded-up page count on are dropped. Size 1300 drops index 3 and above,
  // keeping page 2. Edits whose page reaches past size go, and kept images no longer match the
  // file.
  dirty_.erase(dirty_.lower_bound((size + kCdxPageSize - 1) / kCdxPageSize), dirty_.end());
  std::erase_if(edits_, [size](const auto& e) { return e.first + kCdxPageSize > size; });
  images_.clear();
  if (!file_.truncate(size, ec)) return false;
  reloadSize();
  return true;
}

void CdxPager::reloadSize() {
  std::error_code ec;
  uint64_t s = file_.size(ec);
  if (ec) throw CdxFault{eg::kRead, sub::kRead, ec.value(), "Errore di lettura dell'indice"};
  // size_ never falls below the end of held pages that are not in the file yet.
  size_ = std::max(s, heldEnd());
}

void CdxPager::checkPage(uint32_t page) {
  // The first two pages are the file header and cannot be nodes; a node page must also start on a
  // page boundary.
  if (page == kCdxNone || page % kCdxPageSize != 0 || page < 2 * kCdxPageSize)
    corrupt("puntatore di pagina non valido");
  if (uint64_t{page} + kCdxPageSize > size_) {
    // The file may have grown since size_ was read, so the bound is checked again after reloading
    // before failing.
    reloadSize();
    if (uint64_t{page} + kCdxPageSize > size_) corrupt("puntatore di pagina oltre la fine del file");
  }
}

std::shared_ptr<const CdxNode> CdxPager::node(uint32_t page, uint16_t keyLength, uint8_t pad) {
  // An edited node takes precedence. A cached node counts only when decoded with the same key
  // length and pad; a hit moves to the front of the LRU list.
  if (auto e = edits_.find(page); e != edits_.end()) return e->second.node;
  auto it = map_.find(page);
  if (it != map_.end() && it->second->keyLength == keyLength && it->second->pad == pad) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->node;
  }
  auto n = decodeAt(page, keyLength, pad);
  remember(page, keyLength, pad, n);
  return n;
}

std::shared_ptr<CdxNode> CdxPager::decodeAt(uint32_t page, uint16_t keyLength, uint8_t pad) {
  checkPage(page);
  std::array<uint8_t, kCdxPageSize> buf{};
  read(page, buf.data(), buf.size());
  auto n = std::make_shared<CdxNode>();
  std::string problem;
  if (!CdxNode::decode(buf.data(), keyLength, pad, *n, problem)) corrupt(problem);
  return n;
}

void CdxPager::put(uint32_t page, CdxNode node, uint8_t pad, bool cache) {
  // While holding, the page is reserved whole (no old bytes read), the file's end is extended, and
  // the stale cache entry dropped; the node waits as an edit until the next flush.
  if (holding_) {  // encoded when the held pages go out
    const uint64_t index = page / kCdxPageSize;
    if (dirty_.size() >= kHeldLimit && !dirty_.count(index)) flush();
    heldPage(index, true);
    if (uint64_t{page} + kCdxPageSize > size_) size_ = uint64_t{page} + kCdxPageSize;
    forget(page);
    edits_[page] = Edit{std::make_shared<CdxNode>(std::move(node)), pad};
    return;
  }
  std::array<uint8_t, kCdxPageSize> buf{};
  node.encode(pad, buf.data());
  write(page, buf.data(), buf.size());
  // When not kept, any cached decode of the page is removed, since it would be stale.
  if (cache)
    remember(page, node.keyLength, pad, std::make_shared<CdxNode>(node));
  else
    forget(page);
}

// The pointer a caller took from node() keeps its old node: a shared node is copied before it is
// changed. Taken from the cache, it is reused only when the cache is its sole owner (use_count 1).
CdxNode& CdxPager::edit(uint32_t page, uint16_t keyLength, uint8_t pad) {
  if (auto e = edits_.find(page); e != edits_.end()) {
    std::shared_ptr<CdxNode>& n = e->second.node;
    if (n.use_count() > 1) n = std::make_shared<CdxNode>(*n);  // a reader keeps the old one
    return *n;
  }
  std::shared_ptr<CdxNode> n;
  auto it = map_.find(page);
  if (it != map_.end() && it->second->keyLength == keyLength && it->second->pad == pad) {
    const std::shared_ptr<const CdxNode>& kept = it->second->node;
    n = kept.use_count() == 1 ? std::const_pointer_cast<CdxNode>(kept) : std::make_shared<CdxNode>(*kept);
  } else {
    n = decodeAt(page, keyLength, pad);
  }
  // The node moves from the cache to edits_, so the page has one owner while it changes.
  forget(page);
  // The page is reserved whole, since the node will be encoded over all of it.
  if (holding_) heldPage(page / kCdxPageSize, true);
  return *edits_.emplace(page, Edit{std::move(n), pad}).first->second.node;
}

// Encodes every changed node into its held page.
void CdxPager::encodeEdits() {
  for (const auto& [page, e] : edits_) {
    e.node->encode(e.pad, heldPage(page / kCdxPageSize, true).data());
    if (uint64_t{page} + kCdxPageSize > size_) size_ = uint64_t{page} + kCdxPageSize;
  }
}

// Writes the changed nodes, in page order, when writes are not held.
void CdxPager::writeEdits() {
  // edits_ is emptied before writing, so write does not resolve these same edits again. Sorting
  // puts the writes in page order, which the unordered map does not give. Each written node then
  // moves to the cache.
  std::vector<std::pair<uint32_t, Edit>> edits(edits_.begin(), edits_.end());
  edits_.clear();
  std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::array<uint8_t, kCdxPageSize> buf{};
  for (auto& [page, e] : edits) {
    e.node->encode(e.pad, buf.data());
    write(page, buf.data(), buf.size());
    const uint16_t keyLength = e.node->keyLength;
    remember(page, keyLength, e.pad, std::move(e.node));
  }
}

void CdxPager::settle() {
  // Changes nest through busy_; only the end of the last open one writes. While holding, a flush
  // happens only past kHeldLimit.
  if (busy_ > 0 || edits_.empty()) return;
  if (!holding_)
    writeEdits();
  else if (dirty_.size() > kHeldLimit)
    flush();
}

// A write over a changed node: replaced whole, the node goes; written in part,
// the node is encoded first.
void CdxPager::dropEdit(uint64_t index, bool whole) {
  auto it = edits_.find(static_cast<uint32_t>(index * kCdxPageSize));
  if (it == edits_.end()) return;
  // A partial write keeps the node's bytes outside the written range, so the node is encoded
  // first, into its held page or straight to the file.
  if (!whole) {
    Page page{};
    it->second.node->encode(it->second.pad, page.data());
    if (holding_)
      heldPage(index, true) = page;
    else
      writeThrough(index * kCdxPageSize, page.data(), page.size());
  }
  edits_.erase(it);
}

// The header fields come from an edited node first, then a cached one; only otherwise are 12 bytes
// read and checked.
CdxPager::Head CdxPager::head(uint32_t page) {
  auto it = map_.find(page);
  auto e = edits_.find(page);
  Head h;
  if (e != edits_.end() || it != map_.end()) {
    const CdxNode& n = e != edits_.end() ? *e->second.node : *it->second->node;
    h.attr = n.attr;
    h.count = static_cast<uint16_t>(n.count());
    h.left = n.left;
    h.right = n.right;
    return h;
  }
  checkPage(page);
  uint8_t buf[12];
  read(page, buf, sizeof buf);
  h.attr = static_cast<uint16_t>(buf[0] | (buf[1] << 8));
  h.count = static_cast<uint16_t>(buf[2] | (buf[3] << 8));
  h.left = le32(buf + 4);
  h.right = le32(buf + 8);
  return h;
}

uint32_t CdxPager::allocate() {
  const uint32_t page = takeFree();
  return page != 0 ? page : allocateAtEnd(1);
}

uint32_t CdxPager::takeFree() {
  uint8_t buf[4];
  read(kFreeHeadOffset, buf, 4);
  uint32_t page = le32(buf);
  // Both 0 and kCdxNone count as an empty list.
  if (page == 0 || page == kCdxNone) return 0;
  // These are checkPage's bounds, but a bad head drops the list instead of throwing.
  if (page % kCdxPageSize != 0 || page < 2 * kCdxPageSize || uint64_t{page} + kCdxPageSize > size_) {
    putLe32(buf, 0);  // a damaged list is dropped: its pages stay unused
    write(kFreeHeadOffset, buf, 4);
    return 0;
  }
  read(page, buf, 4);
  uint32_t next = le32(buf);
  if (next == page) next = 0;  // a self-loop would hand the page out twice
  putLe32(buf, next);
  write(kFreeHeadOffset, buf, 4);
  // The page is about to be reused, so its cached decode is dropped.
  forget(page);
  return page;
}

uint32_t CdxPager::allocateAtEnd(size_t pages) {
  // The start is rounded up to a page boundary and never below the two header pages. With size_
  // 1300, start is 1536 and two pages end at 2560.
  uint64_t start = (size_ + kCdxPageSize - 1) / kCdxPageSize * kCdxPageSize;
  if (start < 2 * kCdxPageSize) start = 2 * kCdxPageSize;
  uint64_t end = start + pages * kCdxPageSize;
  // Page offsets are stored in 32 bits and kCdxNone marks no page, so the end must stay below it.
  if (end >= kCdxNone) throw CdxFault{eg::kLimit, sub::kWrite, 0, "Indice troppo grande"};
  std::vector<uint8_t> zero(pages * kCdxPageSize, 0);
  // Writing zeros extends the file, and size_ with it.
  write(start, zero.data(), zero.size());
  return static_cast<uint32_t>(start);
}

void CdxPager::release(uint32_t page) {
  uint8_t buf[4];
  read(kFreeHeadOffset, buf, 4);
  uint32_t head = le32(buf);
  std::array<uint8_t, kCdxPageSize> pageBuf{};
  // The released page becomes the list's head, holding the old head (kCdxNone stored as 0) in its
  // first 4 bytes and zeros after. It is written before the header points to it.
  putLe32(pageBuf.data(), head == kCdxNone ? 0 : head);
  write(page, pageBuf.data(), pageBuf.size());
  putLe32(buf, page);
  write(kFreeHeadOffset, buf, 4);
  forget(page);
}

void CdxPager::remember(uint32_t page, uint16_t keyLength, uint8_t pad,
                        std::shared_ptr<const CdxNode> n) {
  // forget first leaves at most one slot per page. A limit of 0 disables the cache; the least
  // recent slots are evicted from the back.
  forget(page);
  if (limit_ == 0) return;
  lru_.push_front(Slot{page, keyLength, pad, std::move(n)});
  map_[page] = lru_.begin();
  while (map_.size() > limit_) {
    map_.erase(lru_.back().page);
    lru_.pop_back();
  }
}

void CdxPager::forget(uint32_t page) {
  auto it = map_.find(page);
  if (it == map_.end()) return;
  lru_.erase(it->second);
  map_.erase(it);
}

void CdxPager::dropCache() {
  // Edits are encoded into held pages, which the next flush writes even when writes are not held.
  if (!edits_.empty()) {  // the changes stay, as held pages
    encodeEdits();
    edits_.clear();
  }
  map_.clear();
  lru_.clear();
  images_.clear();
}

void CdxPager::setCacheLimit(size_t pages) {
  limit_ = pages;
  // A lower limit evicts the least recently used slots at once.
  while (map_.size() > limit_) {
    map_.erase(lru_.back().page);
    lru_.pop_back();
  }
}

}  // namespace kob::dbf
