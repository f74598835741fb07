// Sorting of fixed-length index keys for a bulk build.
#include "platform/dbf/cdx_sorter.h"

#include <algorithm>
#include <cstring>

namespace kob::dbf {

CdxKeySorter::CdxKeySorter(uint16_t keyLength, uint8_t pad)
    : keyLength_(keyLength), pad_(pad), width_(size_t{keyLength} + 4) {}

void CdxKeySorter::reserve(size_t entries) {
  records_.reserve(entries * width_);
  items_.reserve(entries);
}

// The record number is stored big-endian after the padded key, so one memcmp over the record
// orders by key, then by recno.
void CdxKeySorter::add(std::string_view key, uint32_t recno) {
  size_t at = records_.size();
  size_t n = std::min<size_t>(key.size(), keyLength_);
  records_.append(key.data(), n);
  records_.append(keyLength_ - n, static_cast<char>(pad_));
  for (int i = 3; i >= 0; --i) records_.push_back(static_cast<char>(recno >> (8 * i)));
  uint64_t prefix = 0;
  // The prefix packs the record's first 8 bytes big-endian, zero-filled when the record is
  // shorter. With keyLength 3 the width is 7 and the last prefix byte is 0.
  for (size_t i = 0; i < 8; ++i)
    prefix = (prefix << 8) | (i < width_ ? static_cast<uint8_t>(records_[at + i]) : 0u);
  items_.push_back(Item{prefix, static_cast<uint32_t>(items_.size())});
}

void CdxKeySorter::sort() {
  std::sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    // Comparing prefixes equals a memcmp of the first 8 bytes, so the remaining bytes are compared
    // only on a tie.
    if (width_ <= 8) return false;
    return std::memcmp(record(a.index) + 8, record(b.index) + 8, width_ - 8) < 0;
  });
}

std::function<bool(std::string& key, uint32_t& recno)> CdxKeySorter::feed() {
  // Each returned function keeps its own position and returns false once every item has been
  // handed out.
  return [this, next = size_t{0}](std::string& key, uint32_t& recno) mutable {
    if (next >= items_.size()) return false;
    const char* r = record(items_[next++].index);
    key.assign(r, keyLength_);
    const auto* n = reinterpret_cast<const uint8_t*>(r + keyLength_);
    recno = (uint32_t{n[0]} << 24) | (uint32_t{n[1]} << 16) | (uint32_t{n[2]} << 8) | n[3];
    return true;
  };
}

}  // namespace kob::dbf
