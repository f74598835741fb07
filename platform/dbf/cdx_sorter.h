// Sorting of index keys for a bulk build: fixed-length keys with their record
// numbers are gathered in one flat buffer and sorted by (key bytes, recno), then
// handed to CdxFile::buildTag in order. Far cheaper than sorting strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kob::dbf {

class CdxKeySorter {
 public:
  // Keys are cut or padded with `pad` to `keyLength` bytes.
  CdxKeySorter(uint16_t keyLength, uint8_t pad);
  void reserve(size_t entries);
  void add(std::string_view key, uint32_t recno);
  size_t size() const { return items_.size(); }
  void sort();
  // The entries in order, for buildTag; call after sort().
  std::function<bool(std::string& key, uint32_t& recno)> feed();

 private:
  struct Item {
    uint64_t prefix;  // the first 8 bytes of the record, big-endian
    uint32_t index;
  };
  const char* record(uint32_t index) const { return records_.data() + size_t{index} * width_; }

  uint16_t keyLength_;
  uint8_t pad_;
  size_t width_;          // key bytes + 4 bytes of big-endian recno
  std::string records_;   // all records, back to back
  std::vector<Item> items_;
};

}  // namespace kob::dbf
