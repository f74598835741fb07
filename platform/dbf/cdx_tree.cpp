// Searches, steps, insertion and deletion in the page tree of one tag.
#include "platform/dbf/cdx_tree.h"

#include <algorithm>
#include <cstring>

#include "platform/core/error.h"
#include "platform/dbf/cdx_builder.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {

// The pager is held by reference, so it must outlive this tree.
CdxTree::CdxTree(CdxPager& pager, uint32_t header, uint32_t root, uint16_t keyLength, uint8_t pad)
    : pager_(pager), header_(header), root_(root), keyLength_(keyLength), pad_(pad) {}

// Every structural problem ends here as a CdxFault with the corruption group and subcode. The
// function never returns, so callers can use it as the last statement of a non-void function.
void CdxTree::corrupt(const std::string& what) const {
  throw CdxFault{eg::kCorruption, sub::kCorrupt, 0, "Indice danneggiato: " + what};
}

std::shared_ptr<const CdxNode> CdxTree::load(uint32_t page) {
  return pager_.node(page, keyLength_, pad_);
}

// Writes the root page number as 4 little-endian bytes at the tag header offset, then updates the
// cached root. For example, page 0x00012A00 becomes the bytes 00 2A 01 00.
void CdxTree::setRoot(uint32_t page) {
  uint8_t buf[4];
  for (int i = 0; i < 4; ++i) buf[i] = static_cast<uint8_t>(page >> (8 * i));
  pager_.write(header_, buf, 4);
  root_ = page;
}

// Counts are invalidated first. Then one page is allocated holding a node that is both root and
// leaf with no entries, and the header is pointed at it. Nothing here releases the pages of an
// earlier root.
void CdxTree::createEmpty() {
  changed();
  CdxNode n;
  n.attr = CdxNode::kRootBit | CdxNode::kLeafBit;
  n.keyLength = keyLength_;
  uint32_t page = pager_.allocate();
  pager_.put(page, n, pad_);
  setRoot(page);
}

// ---- searching and stepping ----

CdxPos CdxTree::findFirstNot(const CdxBefore& before) {
  // Descends from the root, binary-searching each node for the first entry that `before` does not
  // place ahead of the target. Over a node's sorted entries, `before` must be true for a prefix
  // and false after it.
  uint32_t page = root_;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    auto n = load(page);
    size_t lo = 0, hi = n->count();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (before(n->key(mid), n->recnos[mid]))
        lo = mid + 1;
      else
        hi = mid;
    }
    // In a leaf, lo is the answer unless the leaf is empty or every entry comes before the target.
    // In that case the first entry of the next non-empty leaf to the right is taken, or an invalid
    // position past the end.
    if (n->leaf()) return lo < n->count() ? CdxPos{page, lo} : walk(page, true, nullptr);
    if (n->count() == 0) corrupt("nodo interno vuoto");
    // Each interior entry is an upper bound of its child, so the target can only lie under the
    // first entry not before it. When every entry is before it, the last child is taken, and its
    // leaf search then falls through to walk.
    page = n->children[std::min(lo, n->count() - 1)];
  }
  // Reached only after kMaxDepth levels without meeting a leaf.
  corrupt("albero troppo profondo");
}

// Follows the first or last child at each level down to the leftmost or rightmost leaf, bounded by
// kMaxDepth.
uint32_t CdxTree::edgeLeaf(bool rightmost) {
  uint32_t page = root_;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    auto n = load(page);
    if (n->leaf()) return page;
    if (n->count() == 0) corrupt("nodo interno vuoto");
    page = rightmost ? n->children.back() : n->children.front();
  }
  corrupt("albero troppo profondo");
}

// The first entry of the next non-empty leaf to the right (or the last of the next one to
// the left), checking that order keeps rising from `origin` (when it has entries).
CdxPos CdxTree::walk(uint32_t from, bool right, const CdxNode* origin) {
  auto cur = load(from);
  uint32_t page = right ? cur->right : cur->left;
  // Both kCdxNone and page 0 end the chain. The step counter is bounded by the pager's page limit,
  // so a cyclic chain faults instead of looping.
  for (uint64_t steps = 0; page != kCdxNone && page != 0; ++steps) {
    if (steps > pager_.pageLimit()) corrupt("ciclo nella catena delle foglie");
    auto n = load(page);
    if (!n->leaf()) corrupt("catena delle foglie non valida");
    if (n->count() > 0) {
      // Order must rise strictly. Going right, the found leaf's first entry must exceed the
      // origin's last entry. Going left, the found leaf's last entry must be below the origin's
      // first entry. An equal entry also faults.
      if (origin && origin->count() > 0) {
        int c = right ? cdxCompare(n->key(0), n->recnos[0], origin->lastKey(), origin->recnos.back())
                      : cdxCompare(origin->key(0), origin->recnos[0], n->lastKey(), n->recnos.back());
        if (c <= 0) corrupt("catena delle foglie fuori ordine");
      }
      // Going left the position is the leaf's last entry, so prev lands just before the origin.
      return CdxPos{page, right ? 0 : n->count() - 1};
    }
    page = right ? n->right : n->left;
  }
  // An invalid position marks running off either end of the chain.
  return CdxPos{};
}

// An empty leftmost leaf, such as the root leaf of an empty tag, hands over to walk. Walk gives an
// invalid position when no leaf has entries.
CdxPos CdxTree::first() {
  uint32_t page = edgeLeaf(false);
  auto n = load(page);
  return n->count() ? CdxPos{page, 0} : walk(page, true, nullptr);
}

CdxPos CdxTree::last() {
  uint32_t page = edgeLeaf(true);
  auto n = load(page);
  return n->count() ? CdxPos{page, n->count() - 1} : walk(page, false, nullptr);
}

// An invalid position stays invalid. Otherwise the result is the next slot in the same leaf, or
// the first entry of the next non-empty leaf. The current leaf is passed so walk can check the
// order.
CdxPos CdxTree::next(CdxPos p) {
  if (!p.valid()) return p;
  auto n = load(p.page);
  if (p.slot + 1 < n->count()) return CdxPos{p.page, p.slot + 1};
  return walk(p.page, true, n.get());
}

// Mirrors next: slot 0 steps to the last entry of the previous non-empty leaf.
CdxPos CdxTree::prev(CdxPos p) {
  if (!p.valid()) return p;
  auto n = load(p.page);
  if (p.slot > 0 && p.slot <= n->count()) return CdxPos{p.page, p.slot - 1};
  return walk(p.page, false, n.get());
}

// Faults rather than reading when the position is invalid, not in a leaf, or past the leaf's last
// entry.
void CdxTree::read(CdxPos p, std::string& key, uint32_t& recno) {
  if (!p.valid()) corrupt("posizione non valida");
  auto n = load(p.page);
  if (!n->leaf() || p.slot >= n->count()) corrupt("posizione non valida");
  key.assign(n->key(p.slot));
  recno = n->recnos[p.slot];
}

// ---- counting ----

const CdxTree::LeafCounts& CdxTree::leafCounts() {
  // Served from the cache until changed() clears valid. Insert, erase, createEmpty and every page
  // release call changed() before editing.
  if (counts_.valid) return counts_;
  LeafCounts c;
  uint64_t steps = 0;
  // Walks the leaf chain from the leftmost leaf, reading only page heads and not whole nodes. For
  // each leaf it records the chain index, the page, and the number of keys in the leaves before
  // it.
  for (uint32_t page = edgeLeaf(false); page != kCdxNone && page != 0;) {
    // A page met twice, or more steps than the file has pages, means a cycle.
    if (++steps > pager_.pageLimit() || c.slot.count(page)) corrupt("ciclo nella catena delle foglie");
    CdxPager::Head h = pager_.head(page);
    if (!(h.attr & CdxNode::kLeafBit)) corrupt("catena delle foglie non valida");
    // For example, leaves holding 3, 0 and 5 keys give before = 0, 3, 3 and total = 8.
    c.slot[page] = c.pages.size();
    c.pages.push_back(page);
    c.before.push_back(c.total);
    c.total += h.count;
    page = h.right;
  }
  c.valid = true;
  counts_ = std::move(c);
  return counts_;
}

uint64_t CdxTree::count() { return leafCounts().total; }

uint64_t CdxTree::number(CdxPos p) {
  const LeafCounts& c = leafCounts();
  auto it = c.slot.find(p.page);
  if (it == c.slot.end()) corrupt("foglia non raggiungibile");
  // The result is a 1-based key number. With before = 0, 3, 3, slot 2 of the third leaf is number
  // 3 + 2 + 1 = 6.
  return c.before[it->second] + p.slot + 1;
}

CdxPos CdxTree::atNumber(uint64_t n) {
  const LeafCounts& c = leafCounts();
  // Number 0, or a number beyond the total, gives an invalid position.
  if (n == 0 || n > c.total) return CdxPos{};
  // The last leaf with fewer keys before it than n (empty leaves share their neighbour's start).
  size_t i = static_cast<size_t>(std::upper_bound(c.before.begin(), c.before.end(), n - 1) - c.before.begin()) - 1;
  // With before = 0, 3, 3 and n = 6, upper_bound of 5 lands at index 3, so i = 2 and the slot is 6
  // - 1 - 3 = 2. The empty leaf at index 1 is skipped.
  return CdxPos{c.pages[i], static_cast<size_t>(n - 1 - c.before[i])};
}

// ---- insertion ----

uint32_t CdxTree::descend(std::string_view key, uint32_t recno, Path& path) {
  // At each interior level, records the child taken and whether the target lies above every entry.
  // It stops at the leaf and returns it without adding a step, so path.size() is then the leaf's
  // level.
  uint32_t page = root_;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    auto n = load(page);
    if (n->leaf()) return page;
    if (n->count() == 0) corrupt("nodo interno vuoto");
    size_t lo = 0, hi = n->count();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (cdxCompare(n->key(mid), n->recnos[mid], key, recno) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    // A target above all entries goes under the last child. Raise marks that this entry, the
    // node's upper bound, must grow to the target on insert.
    bool raise = lo == n->count();
    path.push_back(Step{page, raise ? lo - 1 : lo, raise});
    page = n->children[path.back().idx];
  }
  corrupt("albero troppo profondo");
}

// The nodes change in place in the pager, which encodes each changed page once
// when it writes it; an ascending key only moves the bounds of the parents.
bool CdxTree::insert(std::string_view key, uint32_t recno) {
  changed();
  // end() is called only after every edit is done. The early duplicate return and any fault leave
  // this scope without it.
  CdxPager::Change change(pager_);
  // path_ is reused so its capacity survives between calls, and it is cleared before each descent.
  Path& path = path_;
  path.clear();
  uint32_t leafPage = descend(key, recno, path);
  size_t slot = 0;
  {
    auto leaf = load(leafPage);
    slot = leaf->lowerBound(key, recno);
    // An entry with the same key and record number is refused with false before any page is
    // edited.
    if (slot < leaf->count() && cdxCompare(leaf->key(slot), leaf->recnos[slot], key, recno) == 0)
      return false;
  }
  // Raising the bound of each node passed on its right edge keeps every interior entry an upper
  // bound once the new key, above all of them, lands in the leaf.
  for (const Step& s : path)
    if (s.raise) edit(s.page).setKey(s.idx, key, recno);
  edit(leafPage).insert(slot, key, recno);
  // Splits begin at the leaf's level and climb while a node does not fit.
  store(path, path.size(), leafPage);
  change.end();
  return true;
}

CdxNode& CdxTree::edit(uint32_t page) { return pager_.edit(page, keyLength_, pad_); }

size_t CdxTree::chooseSplit(const CdxNode& node) const {
  const size_t m = node.balancedSplit(pad_);
  // A split point of 0 would leave the left half empty, so it is treated as corruption.
  if (m == 0) corrupt("impossibile dividere il nodo");
  return m;
}

// Splits the changed node at `page` when it no longer fits: its first entries move to
// a new page on its left and the parent gains an entry for them.
void CdxTree::store(Path& path, size_t level, uint32_t page) {
  CdxNode left;
  {
    CdxNode& node = edit(page);
    // A node that still fits ends the climb.
    if (node.fits(pad_)) return;
    size_t m = chooseSplit(node);
    // The first m entries become the new left node and the old page keeps the rest. The parent's
    // existing entry for this page keeps the same last key, so it stays a valid upper bound.
    left = node.slice(0, m);
    node.dropFront(m);
    // Both halves lose the root bit, because a split root gets a new root above it.
    left.attr = node.attr = static_cast<uint16_t>(node.attr & ~CdxNode::kRootBit);
    left.left = node.left;
    left.right = page;
  }
  uint32_t leftPage = pager_.allocate();
  // Links the new page between the old left sibling and this page. A left value of 0 is treated
  // like kCdxNone.
  edit(page).left = leftPage;
  if (left.left != kCdxNone && left.left != 0) edit(left.left).right = leftPage;
  // The left half's last entry becomes its bound in the parent. It is copied before put takes the
  // node.
  std::string bound(left.lastKey());
  uint32_t boundRec = left.recnos.back();
  pager_.put(leftPage, std::move(left), pad_);
  // Level 0 means there is no parent on the path, so the split node was the root.
  if (page == root_ || level == 0) {
    splitRoot(page, bound, boundRec, leftPage);
    return;
  }
  Step s = path[level - 1];
  // Inserting at the index of this page's entry places the left half's bound just before it. The
  // parent may then overflow in turn.
  edit(s.page).insert(s.idx, bound, boundRec, leftPage);
  store(path, level - 1, s.page);
}

// The new root holds two entries, each the last key of one half, pointing to the left half and to
// the old page.
void CdxTree::splitRoot(uint32_t page, std::string_view leftKey, uint32_t leftRec, uint32_t leftPage) {
  CdxNode r;
  r.attr = CdxNode::kRootBit;
  r.keyLength = keyLength_;
  r.insert(0, leftKey, leftRec, leftPage);
  {
    const CdxNode& right = edit(page);
    r.insert(1, right.lastKey(), right.recnos.back(), page);
  }
  uint32_t rootPage = pager_.allocate();
  pager_.put(rootPage, std::move(r), pad_);
  setRoot(rootPage);
}

// ---- deletion ----

bool CdxTree::erase(std::string_view key, uint32_t recno) {
  changed();
  CdxPager::Change change(pager_);
  Path& path = path_;
  path.clear();
  uint32_t leafPage = descend(key, recno, path);
  size_t slot = 0;
  {
    auto leaf = load(leafPage);
    slot = leaf->lowerBound(key, recno);
    // Only an exact match of key and record number is removed. Otherwise the result is false and
    // no page is edited.
    if (slot >= leaf->count() || cdxCompare(leaf->key(slot), leaf->recnos[slot], key, recno) != 0)
      return false;
  }
  edit(leafPage).erase(slot);
  // Cleanup begins at the leaf's level.
  remove(path, path.size(), leafPage);
  change.end();
  return true;
}

// After an entry left the changed node at `page`: an emptied node other than the root
// is unlinked, freed and dropped from its parent; a root left with one child hands over
// to it.
void CdxTree::remove(Path& path, size_t level, uint32_t page) {
  if (page == root_ || level == 0) {
    CdxNode& node = edit(page);
    // An interior root with one child collapses. The child becomes the root with its sibling links
    // cleared, and the old root page is freed.
    if (!node.leaf() && node.count() == 1) {
      uint32_t childPage = node.children[0];
      CdxNode& child = edit(childPage);
      child.attr |= CdxNode::kRootBit;
      child.left = child.right = kCdxNone;
      setRoot(childPage);
      pager_.release(page);
      return;
    }
    // An emptied root becomes an empty root leaf again, which is the shape of an empty tree.
    if (node.count() == 0) {
      node.attr = CdxNode::kRootBit | CdxNode::kLeafBit;
      node.children.clear();
      node.forgetSize();
    }
    return;
  }
  uint32_t leftPage = kCdxNone, rightPage = kCdxNone;
  {
    const CdxNode& node = edit(page);
    // A non-root node that still has entries stops the climb. The parent's bound for it was its
    // largest key, so it still lies above all remaining entries.
    if (node.count() > 0) return;
    leftPage = node.left;
    rightPage = node.right;
  }
  // Splices the emptied node out of the sibling chain, treating 0 like kCdxNone.
  if (leftPage != kCdxNone && leftPage != 0) edit(leftPage).right = rightPage;
  if (rightPage != kCdxNone && rightPage != 0) edit(rightPage).left = leftPage;
  pager_.release(page);
  Step s = path[level - 1];
  // The parent drops its entry for the freed page and is then checked the same way.
  edit(s.page).erase(s.idx);
  remove(path, level - 1, s.page);
}

// ---- whole-tree operations ----

void CdxTree::build(const CdxFeed& next, bool unique) {
  // The old pages are released first. If the old tree cannot be walked, discard only forgets it
  // and the build goes on.
  discard();
  buildWith(next, unique, false);
}

void CdxTree::buildReusingPages(const CdxFeed& next, bool unique) {
  // Released highest first, the list hands the pages out in ascending order:
  // the new tree is written in runs where they follow each other.
  try {
    releasePages(true);
  } catch (const CdxFault&) {
    // When the old pages cannot be collected, none are released and the build starts from no root.
    changed();
    root_ = kCdxNone;
  }
  buildWith(next, unique, true);
}

void CdxTree::buildWith(const CdxFeed& next, bool unique, bool freePagesFirst) {
  CdxBulkBuilder builder(pager_, keyLength_, pad_, freePagesFirst);
  try {
    // The builder returns the new root, which is then written to the header. On failure the
    // builder's pages are given up and an empty tree takes the header before the error is
    // rethrown.
    setRoot(builder.run(next, unique));
  } catch (...) {
    builder.abandon();
    createEmpty();
    throw;
  }
}

// Lists every page under `page` depth-first. The depth bound and the page limit stop a cycle, and
// the caller's sort catches pages shared without a cycle.
void CdxTree::collectPages(uint32_t page, int depth, std::vector<uint32_t>& pages) {
  if (depth > kMaxDepth) corrupt("albero troppo profondo");
  if (pages.size() > pager_.pageLimit()) corrupt("pagine condivise nell'albero");
  pages.push_back(page);
  auto n = load(page);
  if (n->leaf()) return;
  for (uint32_t child : n->children) collectPages(child, depth + 1, pages);
}

void CdxTree::destroy() { releasePages(false); }

void CdxTree::releasePages(bool highestFirst) {
  changed();
  std::vector<uint32_t> pages;
  collectPages(root_, 0, pages);
  std::sort(pages.begin(), pages.end());
  // After sorting, a page reached twice sits next to itself, so shared pages fault before any page
  // is released.
  if (std::adjacent_find(pages.begin(), pages.end()) != pages.end()) corrupt("pagine condivise nell'albero");
  if (highestFirst) std::reverse(pages.begin(), pages.end());
  for (uint32_t p : pages) pager_.release(p);
  // The header is not rewritten here. Only root_ forgets the tree, until a build or createEmpty
  // records a new root.
  root_ = kCdxNone;
}

// Like destroy, but a fault while collecting pages only forgets the root and leaves those pages
// unreleased.
void CdxTree::discard() {
  try {
    destroy();
  } catch (const CdxFault&) {
    changed();
    root_ = kCdxNone;
  }
}

// ---- structural check ----

bool CdxTree::verify(std::vector<std::pair<std::string, uint32_t>>& entries, std::string& problem) {
  // Fills entries from the leaves in tree order. Any fault becomes false, with its text in
  // problem.
  entries.clear();
  try {
    int leafDepth = -1;
    std::vector<uint32_t> leaves;
    std::unordered_set<uint32_t> seen;
    checkSubtree(root_, 0, leafDepth, nullptr, 0, nullptr, 0, leaves, entries, seen);
    // The sibling chain must visit the same leaves in the same order.
    uint32_t prevPage = kCdxNone;
    for (size_t i = 0; i < leaves.size(); ++i) {
      CdxPager::Head h = pager_.head(leaves[i]);
      // Each leaf's right link must name the next leaf in tree order, and its left link the one
      // before. Page 0 is accepted in place of kCdxNone at either end.
      uint32_t expectRight = i + 1 < leaves.size() ? leaves[i + 1] : kCdxNone;
      bool rightOk = h.right == expectRight || (expectRight == kCdxNone && h.right == 0);
      bool leftOk = h.left == prevPage || (prevPage == kCdxNone && h.left == 0);
      if (!rightOk || !leftOk) corrupt("catena delle foglie non corrisponde all'albero");
      prevPage = leaves[i];
    }
    return true;
  } catch (const CdxFault& f) {
    problem = f.description;
    return false;
  }
}

void CdxTree::checkSubtree(uint32_t page, int depth, int& leafDepth, const std::string* low,
                           uint32_t lowRec, const std::string* high, uint32_t highRec,
                           std::vector<uint32_t>& leaves,
                           std::vector<std::pair<std::string, uint32_t>>& entries,
                           std::unordered_set<uint32_t>& seen) {
  if (depth > kMaxDepth) corrupt("albero troppo profondo");
  // seen catches a page reached twice, whether it is shared or part of a cycle.
  if (!seen.insert(page).second) corrupt("pagina raggiunta due volte");
  auto n = load(page);
  bool isRoot = depth == 0;
  // Only the top page may carry the root bit, and it must carry it.
  if (n->root() != isRoot) corrupt("attributo di radice errato");
  if (n->count() > 0) {
    // Entries must lie strictly above the low bound and no higher than the high bound. The low
    // bound is the parent's previous entry, and the high bound is the parent's entry for this
    // child.
    if (low && cdxCompare(n->key(0), n->recnos[0], *low, lowRec) <= 0) corrupt("chiave sotto il limite del nodo padre");
    if (high && cdxCompare(n->lastKey(), n->recnos.back(), *high, highRec) > 0) corrupt("chiave oltre il limite del nodo padre");
  }
  if (n->leaf()) {
    // Every leaf must sit at the depth of the first leaf met.
    if (leafDepth >= 0 && leafDepth != depth) corrupt("foglie a profondit\xE0 diverse");
    leafDepth = depth;
    leaves.push_back(page);
    for (size_t i = 0; i < n->count(); ++i) entries.emplace_back(std::string(n->key(i)), n->recnos[i]);
    return;
  }
  if (n->count() == 0) corrupt("nodo interno vuoto");
  for (size_t i = 0; i < n->count(); ++i) {
    // Child i is bounded by entries i-1 and i of this node. Child 0 inherits this node's own low
    // bound.
    std::string lo = i ? std::string(n->key(i - 1)) : std::string();
    std::string hi(n->key(i));
    checkSubtree(n->children[i], depth + 1, leafDepth, i ? &lo : low, i ? n->recnos[i - 1] : lowRec, &hi,
                 n->recnos[i], leaves, entries, seen);
  }
}

}  // namespace kob::dbf
