// A tag kept in memory as a sorted vector of (key, recno): for temporary indexes
// whose keys are longer than a 512-byte page can hold. Not stored in any file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/cdx_tag_index.h"

namespace kob::dbf {

class CdxMemTag : public CdxTagIndex {
 public:
  CdxPos findFirstNot(const CdxBefore& before) override;
  CdxPos first() override;
  CdxPos last() override;
  CdxPos next(CdxPos p) override;
  CdxPos prev(CdxPos p) override;
  void read(CdxPos p, std::string& key, uint32_t& recno) override;
  bool insert(std::string_view key, uint32_t recno) override;
  bool erase(std::string_view key, uint32_t recno) override;
  void build(const CdxFeed& next, bool unique) override;
  void destroy() override { entries_.clear(); }
  void discard() override { entries_.clear(); }
  uint64_t count() override { return entries_.size(); }
  uint64_t number(CdxPos p) override { return p.slot + 1; }
  CdxPos atNumber(uint64_t n) override;
  bool verify(std::vector<std::pair<std::string, uint32_t>>& entries, std::string& problem) override;

 private:
  CdxPos at(size_t i) const;
  size_t lowerBound(std::string_view key, uint32_t recno) const;
  std::vector<std::pair<std::string, uint32_t>> entries_;
};

}  // namespace kob::dbf
