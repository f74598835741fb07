// One decoded node page of a compound index (512 bytes on disk).
//
// Page layout (little-endian unless said): 0 attributes (bit 0 root, bit 1 leaf),
// 2 key count, 4 left sibling, 8 right sibling (0xFFFFFFFF when none).
// Interior node, from 12: count entries of key bytes + record number (big-endian)
// + child page offset (big-endian).
// Leaf node: 12 (2) free bytes, 14 (4) recno mask, 18 (1) duplicate-count mask,
// 19 (1) trailing-count mask, 20 (1) recno bits, 21 (1) duplicate bits, 22 (1)
// trailing bits, 23 (1) bytes per entry; from 24 one packed little-endian integer per entry
// (recno | dup << recBits | trail << (recBits + dupBits)); the key bytes that
// differ from the previous key and precede the trailing pad run are stored from the
// end of the page backwards, first entry last in the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kob::dbf {

inline constexpr size_t kCdxPageSize = 512;
inline constexpr uint32_t kCdxNone = 0xFFFFFFFFu;

class CdxNode {
 public:
  enum : uint16_t { kRootBit = 1, kLeafBit = 2 };
  static constexpr size_t kLeafSpace = kCdxPageSize - 24;
  static constexpr size_t kInteriorSpace = kCdxPageSize - 12;

  uint16_t attr = kLeafBit;
  uint32_t left = kCdxNone;
  uint32_t right = kCdxNone;
  uint16_t keyLength = 0;
  std::string keys;               // count * keyLength bytes
  std::vector<uint32_t> recnos;   // one per entry
  std::vector<uint32_t> children; // interior nodes only, one per entry

  bool leaf() const { return (attr & kLeafBit) != 0; }
  bool root() const { return (attr & kRootBit) != 0; }
  size_t count() const { return recnos.size(); }
  std::string_view key(size_t i) const { return {keys.data() + i * keyLength, keyLength}; }
  std::string_view lastKey() const { return key(count() - 1); }

  // insert, erase, setKey and dropFront keep a leaf's compressed size up to date once
  // fits has measured it; code that changes keys or recnos directly calls forgetSize.
  void insert(size_t i, std::string_view key, uint32_t recno, uint32_t child = 0);
  void erase(size_t i);
  void setKey(size_t i, std::string_view key, uint32_t recno);
  void dropFront(size_t n);  // removes the first n entries
  void forgetSize() { packed_.known = false; }
  // A node holding entries [from, to) of this one, same attributes and key length.
  CdxNode slice(size_t from, size_t to) const;
  // The first entry not below (key, recno), by binary search.
  size_t lowerBound(std::string_view key, uint32_t recno) const;

  // Whether the node fits in one page with `pad` as the trailing pad byte.
  bool fits(uint8_t pad) const;
  static size_t interiorCapacity(uint16_t keyLength) { return kInteriorSpace / (keyLength + 8u); }
  // The split nearest the middle (m: entries [0, m) and [m, count)) whose two
  // halves each fit in one page, as slice(0, m).fits and slice(m, count).fits
  // would find, without copying the entries; 0 when there is none.
  size_t balancedSplit(uint8_t pad) const;
  void encode(uint8_t pad, uint8_t* page) const;  // requires fits(pad)
  // Decodes and checks a page (bounds, bit fields, strictly ascending entries).
  // On failure returns false with a description in `problem`.
  static bool decode(const uint8_t* page, uint16_t keyLength, uint8_t pad, CdxNode& out,
                     std::string& problem);

 private:
  // A leaf's key bytes once compressed (without the packed entry fields) and its
  // largest record number, for the pad byte they were measured with.
  struct Packed {
    bool known = false;
    uint8_t pad = 0;
    size_t keyBytes = 0;
    uint32_t maxRecno = 0;
  };
  size_t entryBytes(size_t i, uint8_t pad) const;  // key bytes entry i stores after entry i - 1
  size_t pairBytes(size_t i) const;                // entries i and i + 1 (those that exist)
  void measure(uint8_t pad) const;
  mutable Packed packed_;
};

// Sizes of the packed leaf entry for a key length and largest record number.
struct CdxLeafBits {
  unsigned recBits = 0;
  unsigned dupBits = 0;
  unsigned trailBits = 0;
  unsigned bytes = 0;
  static CdxLeafBits forNode(uint16_t keyLength, uint32_t maxRecno);
};

// How many `pad` bytes a key ends with (a leaf entry keeps only their count).
size_t cdxTrailingPad(std::string_view key, uint8_t pad);
// How many bytes two keys share from their start.
size_t cdxSharedPrefix(std::string_view a, std::string_view b);

// Comparison of (key, recno) pairs: memcmp of the keys, then the record number.
int cdxCompare(std::string_view ka, uint32_t ra, std::string_view kb, uint32_t rb);

}  // namespace kob::dbf
