// Encoding and decoding of compound index node pages (layout in cdx_node.h).
#include "platform/dbf/cdx_node.h"

#include <algorithm>
#include <cstring>

#include "platform/dbf/byte_order.h"

namespace kob::dbf {

namespace {


// The smallest bit width that holds v, at least 1. For example, 0 gives 1, 5 gives 3 and 1000
// gives 10.
unsigned bitsFor(uint64_t v) {
  unsigned n = 1;
  while (n < 64 && (v >> n) != 0) ++n;
  return n;
}

// The bits >= 64 case avoids a shift by the full word width, which C++ leaves undefined.
uint64_t mask(unsigned bits) { return bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1; }

uint32_t maxRecno(const std::vector<uint32_t>& r) {
  return r.empty() ? 0 : *std::max_element(r.begin(), r.end());
}

}  // namespace

// Long keys are mostly padding: it is measured eight bytes at a time.
size_t cdxTrailingPad(std::string_view k, uint8_t pad) {
  // A word filled with the pad byte, so that eight trailing bytes can be tested with one
  // comparison. For example, a 12-byte key "AB" padded with spaces gives end 4 after the word
  // step, then 2 after the byte step, so 10 is returned.
  uint64_t pads = 0;
  std::memset(&pads, pad, sizeof pads);
  size_t end = k.size();
  for (uint64_t word = 0; end >= sizeof word; end -= sizeof word) {
    std::memcpy(&word, k.data() + end - sizeof word, sizeof word);
    if (word != pads) break;
  }
  while (end > 0 && static_cast<uint8_t>(k[end - 1]) == pad) --end;
  return k.size() - end;
}

// Long keys are compared eight bytes at a time.
size_t cdxSharedPrefix(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  for (uint64_t wa = 0, wb = 0; i + sizeof wa <= n; i += sizeof wa) {
    std::memcpy(&wa, a.data() + i, sizeof wa);
    std::memcpy(&wb, b.data() + i, sizeof wb);
    if (wa != wb) break;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

int cdxCompare(std::string_view ka, uint32_t ra, std::string_view kb, uint32_t rb) {
  size_t n = std::min(ka.size(), kb.size());
  // memcmp is skipped when either key is empty. Otherwise keys compare by bytes, the shorter one
  // sorts first when it is a prefix of the other, and recno breaks ties.
  int c = n ? std::memcmp(ka.data(), kb.data(), n) : 0;
  if (c != 0) return c;
  if (ka.size() != kb.size()) return ka.size() < kb.size() ? -1 : 1;
  return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

CdxLeafBits CdxLeafBits::forNode(uint16_t keyLength, uint32_t maxRecno) {
  CdxLeafBits b;
  // Dup and trail counts both range over 0..keyLength. For example, keyLength 10 gives 4 bits
  // each.
  b.dupBits = b.trailBits = bitsFor(keyLength);
  unsigned need = bitsFor(maxRecno) + b.dupBits + b.trailBits;
  b.bytes = std::max(3u, (need + 7) / 8);  // readers commonly expect at least 3
  // With keyLength 10 and max recno 1000, need = 10 + 4 + 4 = 18, so 3 bytes are used. recBits
  // then takes the rest: min(32, 24 - 8) = 16.
  b.recBits = std::min(32u, b.bytes * 8 - b.dupBits - b.trailBits);
  return b;
}

void CdxNode::insert(size_t i, std::string_view key, uint32_t recno, uint32_t child) {
  const bool track = leaf() && packed_.known;
  // An entry's packed size depends on its predecessor. Inserting at i changes the size of the
  // entry that was at i, so its old size is removed and pairBytes(i) adds back the new entry and
  // its follower.
  const size_t before = track && i < count() ? entryBytes(i, packed_.pad) : 0;
  keys.insert(i * keyLength, key.data(), keyLength);
  recnos.insert(recnos.begin() + static_cast<std::ptrdiff_t>(i), recno);
  if (!leaf()) children.insert(children.begin() + static_cast<std::ptrdiff_t>(i), child);
  if (!track) return;
  packed_.keyBytes = packed_.keyBytes - before + pairBytes(i);
  packed_.maxRecno = std::max(packed_.maxRecno, recno);
}

void CdxNode::erase(size_t i) {
  const bool track = leaf() && packed_.known;
  // Removing entry i drops its own bytes and its follower's. The follower is then measured again
  // against its new predecessor.
  const size_t before = track ? pairBytes(i) : 0;
  const uint32_t gone = recnos[i];
  keys.erase(i * keyLength, keyLength);
  recnos.erase(recnos.begin() + static_cast<std::ptrdiff_t>(i));
  if (!leaf()) children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
  if (!track) return;
  packed_.keyBytes = packed_.keyBytes - before + (i < count() ? entryBytes(i, packed_.pad) : 0);
  // A full rescan is needed only when the removed recno was the maximum.
  if (gone == packed_.maxRecno) packed_.maxRecno = maxRecno(recnos);
}

void CdxNode::setKey(size_t i, std::string_view key, uint32_t recno) {
  const bool track = leaf() && packed_.known;
  const size_t before = track ? pairBytes(i) : 0;
  const uint32_t old = recnos[i];
  keys.replace(i * keyLength, keyLength, key.data(), keyLength);
  recnos[i] = recno;
  if (!track) return;
  packed_.keyBytes = packed_.keyBytes - before + pairBytes(i);
  packed_.maxRecno = old == packed_.maxRecno ? maxRecno(recnos) : std::max(packed_.maxRecno, recno);
}

void CdxNode::dropFront(size_t n) {
  keys.erase(0, n * keyLength);
  recnos.erase(recnos.begin(), recnos.begin() + static_cast<std::ptrdiff_t>(n));
  if (!leaf()) children.erase(children.begin(), children.begin() + static_cast<std::ptrdiff_t>(n));
  // The new first entry loses its shared prefix, so the packed totals are marked unknown and fits
  // measures them again.
  packed_.known = false;
}

CdxNode CdxNode::slice(size_t from, size_t to) const {
  CdxNode n;
  n.attr = attr;
  n.keyLength = keyLength;
  // The slice takes attr and the keys but not the left/right sibling links.
  n.keys = keys.substr(from * keyLength, (to - from) * keyLength);
  n.recnos.assign(recnos.begin() + static_cast<std::ptrdiff_t>(from),
                  recnos.begin() + static_cast<std::ptrdiff_t>(to));
  if (!leaf())
    n.children.assign(children.begin() + static_cast<std::ptrdiff_t>(from),
                      children.begin() + static_cast<std::ptrdiff_t>(to));
  return n;
}

size_t CdxNode::lowerBound(std::string_view k, uint32_t recno) const {
  size_t lo = 0, hi = count();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (cdxCompare(key(mid), recnos[mid], k, recno) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

size_t CdxNode::entryBytes(size_t i, uint8_t pad) const {
  std::string_view k = key(i);
  size_t trail = cdxTrailingPad(k, pad);
  // The shared prefix is capped at keyLength - trail so that dup and trail never overlap. For
  // example, with keyLength 6, a previous key "AB" plus pad and a key "AB" plus pad: trail 4,
  // shared 6, dup 2, stored 0.
  size_t dup = i ? std::min(cdxSharedPrefix(key(i - 1), k), keyLength - trail) : 0;
  return keyLength - dup - trail;
}

size_t CdxNode::pairBytes(size_t i) const {
  size_t n = entryBytes(i, packed_.pad);
  return i + 1 < count() ? n + entryBytes(i + 1, packed_.pad) : n;
}

void CdxNode::measure(uint8_t pad) const {
  packed_.known = true;
  packed_.pad = pad;
  packed_.keyBytes = 0;
  for (size_t i = 0; i < count(); ++i) packed_.keyBytes += entryBytes(i, pad);
  packed_.maxRecno = maxRecno(recnos);
}

bool CdxNode::fits(uint8_t pad) const {
  if (!leaf()) return count() <= interiorCapacity(keyLength);
  // The cached totals are measured again if they are unknown or were computed for another pad
  // byte.
  if (!packed_.known || packed_.pad != pad) measure(pad);
  // Each leaf entry costs its fixed-width info bytes plus its stored key bytes, and the total must
  // fit in kLeafSpace.
  size_t used = count() * CdxLeafBits::forNode(keyLength, packed_.maxRecno).bytes + packed_.keyBytes;
  return used <= kLeafSpace;
}

size_t CdxNode::balancedSplit(uint8_t pad) const {
  const size_t n = count(), mid = n / 2;
  // A leaf's key bytes: `first[i]` when entry i opens its page, and the sums
  // of the bytes of the entries that follow another (`sums[i]`: those before i).
  std::vector<size_t> first, sums;
  if (leaf()) {
    first.resize(n);
    sums.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      const size_t trail = cdxTrailingPad(key(i), pad);
      const size_t dup = i ? std::min(cdxSharedPrefix(key(i - 1), key(i)), keyLength - trail) : 0;
      first[i] = keyLength - trail;
      // sums[to] - sums[from + 1] is the packed size of entries from+1..to-1. Together with
      // first[from], which is stored without a shared prefix, it gives the byte cost of the range
      // as one page.
      sums[i + 1] = sums[i] + (i ? first[i] - dup : 0);
    }
  }
  auto fitsRange = [&](size_t from, size_t to) {
    if (!leaf()) return to - from <= interiorCapacity(keyLength);
    const size_t bytes = first[from] + sums[to] - sums[from + 1];
    const uint32_t top = *std::max_element(recnos.begin() + static_cast<std::ptrdiff_t>(from),
                                           recnos.begin() + static_cast<std::ptrdiff_t>(to));
    return (to - from) * CdxLeafBits::forNode(keyLength, top).bytes + bytes <= kLeafSpace;
  };
  // Candidates are tried outward from the middle: mid, mid+1, mid-1, and so on. mid - d wraps
  // around to a huge value when d > mid and is rejected by m >= n. A return of 0 means no split
  // lets both halves fit.
  for (size_t d = 0; d < n; ++d)
    for (size_t m : {mid + d, mid - d}) {
      if (m < 1 || m >= n) continue;
      if (fitsRange(0, m) && fitsRange(m, n)) return m;
    }
  return 0;
}

void CdxNode::encode(uint8_t pad, uint8_t* page) const {
  std::memset(page, 0, kCdxPageSize);
  putLe16(page, attr);
  putLe16(page + 2, static_cast<uint16_t>(count()));
  putLe32(page + 4, left);
  putLe32(page + 8, right);
  if (!leaf()) {
    uint8_t* p = page + 12;
    // An interior entry is the key followed by its recno and child page, both stored big-endian,
    // starting at byte 12.
    for (size_t i = 0; i < count(); ++i, p += keyLength + 8) {
      std::memcpy(p, keys.data() + i * keyLength, keyLength);
      putBe32(p + keyLength, recnos[i]);
      putBe32(p + keyLength + 4, children[i]);
    }
    return;
  }
  CdxLeafBits bits = CdxLeafBits::forNode(keyLength, maxRecno(recnos));
  size_t pos = kCdxPageSize;
  for (size_t i = 0; i < count(); ++i) {
    std::string_view k = key(i);
    size_t trail = cdxTrailingPad(k, pad);
    size_t dup = i ? std::min(cdxSharedPrefix(key(i - 1), k), keyLength - trail) : 0;
    size_t len = keyLength - dup - trail;
    // Key bytes fill the page from its end backward, while the info entries grow forward from byte
    // 24.
    pos -= len;
    std::memcpy(page + pos, k.data() + dup, len);
    // Each info entry packs recno in the low recBits, then dup, then trail, and is written
    // little-endian in bits.bytes bytes.
    uint64_t v = recnos[i] | (uint64_t{dup} << bits.recBits) |
                 (uint64_t{trail} << (bits.recBits + bits.dupBits));
    for (unsigned b = 0; b < bits.bytes; ++b) page[24 + i * bits.bytes + b] = static_cast<uint8_t>(v >> (8 * b));
  }
  // The free space is the gap between the end of the info array and the lowest stored key byte.
  putLe16(page + 12, static_cast<uint16_t>(pos - 24 - count() * bits.bytes));
  putLe32(page + 14, static_cast<uint32_t>(mask(bits.recBits)));
  page[18] = static_cast<uint8_t>(mask(bits.dupBits));
  page[19] = static_cast<uint8_t>(mask(bits.trailBits));
  page[20] = static_cast<uint8_t>(bits.recBits);
  page[21] = static_cast<uint8_t>(bits.dupBits);
  page[22] = static_cast<uint8_t>(bits.trailBits);
  page[23] = static_cast<uint8_t>(bits.bytes);
}

namespace {

bool decodeInterior(const uint8_t* page, size_t count, CdxNode& out, std::string& problem) {
  size_t kl = out.keyLength;
  // The count is checked against capacity before the buffers are resized.
  if (count > CdxNode::interiorCapacity(out.keyLength)) {
    problem = "numero di chiavi non valido in un nodo interno";
    return false;
  }
  out.keys.resize(count * kl);
  out.recnos.resize(count);
  out.children.resize(count);
  const uint8_t* p = page + 12;
  for (size_t i = 0; i < count; ++i, p += kl + 8) {
    std::memcpy(out.keys.data() + i * kl, p, kl);
    out.recnos[i] = be32(p + kl);
    out.children[i] = be32(p + kl + 4);
  }
  return true;
}

bool decodeLeaf(const uint8_t* page, size_t count, uint8_t pad, CdxNode& out, std::string& problem) {
  size_t kl = out.keyLength;
  unsigned recBits = page[20], dupBits = page[21], trailBits = page[22], bytes = page[23];
  // Field widths are checked before use, so that the shifts and masks below stay within 64 bits
  // and the info array fits in the leaf space.
  if (bytes == 0 || bytes > 8 || recBits > 32 || dupBits > 16 || trailBits > 16 ||
      recBits + dupBits + trailBits > bytes * 8 || count * bytes > CdxNode::kLeafSpace) {
    problem = "foglia con struttura delle voci non valida";
    return false;
  }
  out.keys.resize(count * kl);
  out.recnos.resize(count);
  size_t pos = kCdxPageSize, infoEnd = 24 + count * bytes;
  char* prev = nullptr;
  for (size_t i = 0; i < count; ++i) {
    uint64_t v = 0;
    for (unsigned b = 0; b < bytes; ++b) v |= uint64_t{page[24 + i * bytes + b]} << (8 * b);
    size_t dup = (v >> recBits) & mask(dupBits);
    size_t trail = (v >> (recBits + dupBits)) & mask(trailBits);
    // Rejects a dup and trail that together exceed the key length, a shared prefix on the first
    // entry, and key bytes that would run down into the info array.
    if (dup + trail > kl || (i == 0 && dup != 0) || pos < infoEnd + (kl - dup - trail)) {
      problem = "foglia con compressione delle chiavi non valida";
      return false;
    }
    size_t len = kl - dup - trail;
    pos -= len;
    char* k = out.keys.data() + i * kl;
    // Shared bytes are copied from the previous decoded key, and the trailing bytes are filled
    // with the pad byte.
    if (dup) std::memcpy(k, prev, dup);
    std::memcpy(k + dup, page + pos, len);
    std::memset(k + dup + len, pad, trail);
    out.recnos[i] = static_cast<uint32_t>(v & mask(recBits));
    prev = k;
  }
  return true;
}

}  // namespace

bool CdxNode::decode(const uint8_t* page, uint16_t keyLength, uint8_t pad, CdxNode& out,
                     std::string& problem) {
  out = CdxNode{};
  out.keyLength = keyLength;
  out.attr = le16(page);
  out.left = le32(page + 4);
  out.right = le32(page + 8);
  size_t count = le16(page + 2);
  if (out.attr > 3) {
    problem = "nodo con attributi non validi";
    return false;
  }
  bool ok = out.leaf() ? decodeLeaf(page, count, pad, out, problem)
                       : decodeInterior(page, count, out, problem);
  if (!ok) return false;
  // A page whose entries are not strictly ascending is rejected even when every field decoded.
  for (size_t i = 1; i < count; ++i) {
    if (cdxCompare(out.key(i - 1), out.recnos[i - 1], out.key(i), out.recnos[i]) >= 0) {
      problem = "chiavi del nodo non ordinate";
      return false;
    }
  }
  return true;
}

}  // namespace kob::dbf
