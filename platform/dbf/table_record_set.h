// RecordSet: the record numbers a table holds locked, kept sorted in one
// vector. Records mostly join in rising order (an append adds the new last
// record), which costs no search and no allocation of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kob::dbf {

class RecordSet {
 public:
  bool contains(uint32_t n) const { return std::binary_search(records_.begin(), records_.end(), n); }
  void insert(uint32_t n) {
    if (records_.empty() || records_.back() < n) {
      records_.push_back(n);
      return;
    }
    const auto it = std::lower_bound(records_.begin(), records_.end(), n);
    if (*it != n) records_.insert(it, n);
  }
  // Whether n was there.
  bool erase(uint32_t n) {
    const auto it = std::lower_bound(records_.begin(), records_.end(), n);
    if (it == records_.end() || *it != n) return false;
    records_.erase(it);
    return true;
  }
  void clear() { records_.clear(); }
  std::vector<uint32_t>::const_iterator begin() const { return records_.begin(); }
  std::vector<uint32_t>::const_iterator end() const { return records_.end(); }
  const std::vector<uint32_t>& sorted() const { return records_; }

 private:
  std::vector<uint32_t> records_;
};

}  // namespace kob::dbf
