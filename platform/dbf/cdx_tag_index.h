// The ordered key store behind one tag: what a cursor needs, in physical
// (ascending) order. Two kinds implement it: the page tree of a tag stored in the
// file (CdxTree) and the in-memory sorted vector of a tag whose keys are too long
// for a page (CdxMemTag). Entries are (key, recno) pairs, unique, ordered by
// cdxCompare. Failures throw CdxFault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kob::dbf {

// A place in a tag: a leaf page and slot (page tags) or an index (memory tags).
// `page == kCdxNone` is the end.
struct CdxPos {
  uint32_t page = 0xFFFFFFFFu;
  size_t slot = 0;
  bool valid() const { return page != 0xFFFFFFFFu; }
};

// true while an entry lies before the place searched for (must be monotone in key order).
using CdxBefore = std::function<bool(std::string_view key, uint32_t recno)>;
using CdxFeed = std::function<bool(std::string& key, uint32_t& recno)>;

class CdxTagIndex {
 public:
  virtual ~CdxTagIndex() = default;
  virtual CdxPos findFirstNot(const CdxBefore& before) = 0;
  virtual CdxPos first() = 0;
  virtual CdxPos last() = 0;
  virtual CdxPos next(CdxPos p) = 0;  // end after the last entry
  virtual CdxPos prev(CdxPos p) = 0;  // end before the first entry
  virtual void read(CdxPos p, std::string& key, uint32_t& recno) = 0;
  virtual bool insert(std::string_view key, uint32_t recno) = 0;  // false: pair present
  virtual bool erase(std::string_view key, uint32_t recno) = 0;   // false: pair missing
  // Replaces the content with sorted entries; unique keeps the first of each key.
  virtual void build(const CdxFeed& next, bool unique) = 0;
  virtual void destroy() = 0;  // releases all storage
  // As destroy, but a damaged structure is abandoned (its pages stay unused) instead of failing.
  virtual void discard() = 0;
  virtual uint64_t count() = 0;
  virtual uint64_t number(CdxPos p) = 0;   // 1-based
  virtual CdxPos atNumber(uint64_t n) = 0;  // 1-based; end when out of range
  virtual bool verify(std::vector<std::pair<std::string, uint32_t>>& entries,
                      std::string& problem) = 0;
};

}  // namespace kob::dbf
