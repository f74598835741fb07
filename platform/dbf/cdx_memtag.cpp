// In-memory tags: a sorted vector searched by binary search.
#include "platform/dbf/cdx_memtag.h"

#include <algorithm>

#include "platform/core/error.h"
#include "platform/dbf/cdx_node.h"
#include "platform/dbf/cdx_pager.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {

// Every entry lives on page 0 with its vector index as slot. An index past the end yields a
// default-constructed position.
CdxPos CdxMemTag::at(size_t i) const {
  CdxPos p;
  if (i < entries_.size()) {
    p.page = 0;
    p.slot = i;
  }
  return p;
}

// Finds the first entry not less than (key, recno) under cdxCompare, which orders by key bytes,
// then key length, then recno.
size_t CdxMemTag::lowerBound(std::string_view key, uint32_t recno) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair{key, recno},
                             [](const auto& e, const auto& t) {
                               return cdxCompare(e.first, e.second, t.first, t.second) < 0;
                             });
  return static_cast<size_t>(it - entries_.begin());
}

// partition_point needs `before` to be true for a prefix of the sorted entries and false for the
// rest.
CdxPos CdxMemTag::findFirstNot(const CdxBefore& before) {
  auto it = std::partition_point(entries_.begin(), entries_.end(),
                                 [&](const auto& e) { return before(e.first, e.second); });
  return at(static_cast<size_t>(it - entries_.begin()));
}

CdxPos CdxMemTag::first() { return at(0); }
CdxPos CdxMemTag::last() { return entries_.empty() ? CdxPos{} : at(entries_.size() - 1); }
CdxPos CdxMemTag::next(CdxPos p) { return p.valid() ? at(p.slot + 1) : CdxPos{}; }
CdxPos CdxMemTag::prev(CdxPos p) { return p.valid() && p.slot > 0 ? at(p.slot - 1) : CdxPos{}; }

void CdxMemTag::read(CdxPos p, std::string& key, uint32_t& recno) {
  if (!p.valid() || p.slot >= entries_.size())
    throw CdxFault{eg::kCorruption, sub::kCorrupt, 0, "Posizione non valida nell'indice"};
  key = entries_[p.slot].first;
  recno = entries_[p.slot].second;
}

bool CdxMemTag::insert(std::string_view key, uint32_t recno) {
  size_t i = lowerBound(key, recno);
  // Only an exact (key, recno) duplicate is refused; the same key with another recno is inserted
  // next to it.
  if (i < entries_.size() && entries_[i].first == key && entries_[i].second == recno) return false;
  entries_.emplace(entries_.begin() + static_cast<std::ptrdiff_t>(i), std::string(key), recno);
  return true;
}

bool CdxMemTag::erase(std::string_view key, uint32_t recno) {
  size_t i = lowerBound(key, recno);
  if (i >= entries_.size() || entries_[i].first != key || entries_[i].second != recno) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

void CdxMemTag::build(const CdxFeed& next, bool unique) {
  entries_.clear();
  std::string key;
  uint32_t recno = 0;
  while (next(key, recno)) {
    if (!entries_.empty()) {
      const auto& [pk, pr] = entries_.back();
      // The feed must yield strictly ascending pairs. On the first pair out of order, the tag is
      // emptied before the throw, so a failed build leaves no partial tag.
      if (cdxCompare(pk, pr, key, recno) >= 0) {
        entries_.clear();
        throw CdxFault{eg::kArg, sub::kCorrupt, 0, "Chiavi non ordinate nella creazione dell'indice"};
      }
      // For a unique tag, later pairs with an equal key are skipped. Because pairs ascend, the
      // kept one has the lowest recno.
      if (unique && pk == key) continue;
    }
    entries_.emplace_back(key, recno);
  }
}

// Numbers are 1-based, the inverse of number(p) = slot + 1; 0 yields a default position.
CdxPos CdxMemTag::atNumber(uint64_t n) { return n == 0 ? CdxPos{} : at(static_cast<size_t>(n - 1)); }

bool CdxMemTag::verify(std::vector<std::pair<std::string, uint32_t>>& entries, std::string& problem) {
  for (size_t i = 1; i < entries_.size(); ++i) {
    if (cdxCompare(entries_[i - 1].first, entries_[i - 1].second, entries_[i].first,
                   entries_[i].second) >= 0) {
      problem = "chiavi non ordinate";
      return false;
    }
  }
  // The entries are copied out only after every adjacent pair is found strictly ascending.
  entries = entries_;
  return true;
}

}  // namespace kob::dbf
