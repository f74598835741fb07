// The B-tree of one tag stored in a compound index file: searches, cursor steps
// over the leaf sibling chain, insertion with node splits, deletion that frees
// emptied nodes, bottom-up bulk build, counts and a structural check.
//
// Invariant: an interior entry is an upper bound of its child's subtree and lies
// below every entry of the next child; leaves are chained left to right. Every walk
// is bounded by the number of pages in the file and by a maximum depth, and every
// step to a sibling checks that order keeps rising, so a damaged file gives a
// CdxFault, never an endless loop.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

#include "platform/dbf/cdx_node.h"
#include "platform/dbf/cdx_pager.h"
#include "platform/dbf/cdx_tag_index.h"

namespace kob::dbf {

class CdxTree : public CdxTagIndex {
 public:
  static constexpr int kMaxDepth = 32;

  // `header` is the offset of the tag header whose first 4 bytes hold the root page.
  CdxTree(CdxPager& pager, uint32_t header, uint32_t root, uint16_t keyLength, uint8_t pad);

  uint32_t root() const { return root_; }
  void createEmpty();  // a new empty root leaf, recorded in the header

  CdxPos findFirstNot(const CdxBefore& before) override;
  CdxPos first() override;
  CdxPos last() override;
  CdxPos next(CdxPos p) override;
  CdxPos prev(CdxPos p) override;
  void read(CdxPos p, std::string& key, uint32_t& recno) override;
  bool insert(std::string_view key, uint32_t recno) override;
  bool erase(std::string_view key, uint32_t recno) override;
  void build(const CdxFeed& next, bool unique) override;
  // As build, the pages taken first from the tree's own and the file's free
  // pages, so that a tag filled again and again keeps the file's size.
  void buildReusingPages(const CdxFeed& next, bool unique);
  void destroy() override;
  void discard() override;
  uint64_t count() override;
  uint64_t number(CdxPos p) override;
  CdxPos atNumber(uint64_t n) override;
  bool verify(std::vector<std::pair<std::string, uint32_t>>& entries, std::string& problem) override;

 private:
  struct Step {
    uint32_t page;
    size_t idx;
    bool raise;  // the target lies above every entry of this node
  };
  using Path = std::vector<Step>;

  std::shared_ptr<const CdxNode> load(uint32_t page);
  [[noreturn]] void corrupt(const std::string& what) const;
  void setRoot(uint32_t page);
  uint32_t descend(std::string_view key, uint32_t recno, Path& path);
  uint32_t edgeLeaf(bool rightmost);
  CdxPos walk(uint32_t from, bool right, const CdxNode* origin);
  CdxNode& edit(uint32_t page);
  void store(Path& path, size_t level, uint32_t page);
  void splitRoot(uint32_t page, std::string_view leftKey, uint32_t leftRec, uint32_t leftPage);
  void remove(Path& path, size_t level, uint32_t page);
  size_t chooseSplit(const CdxNode& node) const;
  void collectPages(uint32_t page, int depth, std::vector<uint32_t>& pages);
  // Releases every page of the tree, in ascending order or highest first.
  void releasePages(bool highestFirst);
  void buildWith(const CdxFeed& next, bool unique, bool freePagesFirst);
  void checkSubtree(uint32_t page, int depth, int& leafDepth, const std::string* low, uint32_t lowRec,
                    const std::string* high, uint32_t highRec, std::vector<uint32_t>& leaves,
                    std::vector<std::pair<std::string, uint32_t>>& entries,
                    std::unordered_set<uint32_t>& seen);

  // Key counts of the leaves in chain order, for key numbers; rebuilt after a change.
  struct LeafCounts {
    bool valid = false;
    std::vector<uint32_t> pages;
    std::vector<uint64_t> before;  // keys in the leaves to the left
    std::unordered_map<uint32_t, size_t> slot;
    uint64_t total = 0;
  };
  const LeafCounts& leafCounts();
  void changed() { counts_.valid = false; }

  LeafCounts counts_;
  Path path_;  // the path of the insertion or deletion under way, its memory kept between them
  CdxPager& pager_;
  uint32_t header_;
  uint32_t root_;
  uint16_t keyLength_;
  uint8_t pad_;
};

}  // namespace kob::dbf
