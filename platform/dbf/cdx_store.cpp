// Tag directory, tag headers, change counter and locking of a compound index file.
#include "platform/dbf/cdx_store.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/text.h"
#include "platform/dbf/byte_order.h"
#include "platform/dbf/cdx_memtag.h"
#include "platform/dbf/table_error.h"
#include "platform/dbf/update_steps.h"

namespace kob::dbf {

namespace {

// The pager's default cache size and the one CdxFile gives as its default must be equal, or the
// build stops here.
static_assert(CdxPager::kDefaultLimit == CdxFile::kDefaultCacheLimit);

// Directory keys are tag names cut or padded to this many bytes. The file header records this
// length, and loadHeader rejects a file that records any other.
constexpr uint16_t kDirKeyLength = 10;
// Option bits of byte 14 in a header. Every header written here sets compact and compound; unique
// and FOR are set per tag.
constexpr uint8_t kOptUnique = 0x01, kOptFor = 0x08, kOptCompact = 0x20, kOptCompound = 0x40;
constexpr size_t kOpenRead = 16384;  // bytes an open reads at once for the header and the tags


// Tag names are kept and searched in ASCII upper case, so a lookup matches whatever case the
// caller used.
std::string upperTagName(std::string_view s) { return upperAscii(s); }

// Takes bytes up to the first NUL, or all `max` bytes when none of them is NUL, so a pool with no
// terminator is never read past its end.
std::string cString(const uint8_t* p, size_t max) {
  size_t n = 0;
  while (n < max && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// Always throws a corruption fault with osCode 0; open turns it into an open error.
[[noreturn]] void corrupt(const std::string& what) {
  throw CdxFault{eg::kCorruption, sub::kCorrupt, 0, "Indice danneggiato: " + what};
}

// Character keys are padded with spaces and every other type with zero bytes. The same byte serves
// normalKey, build and each tree of the tag.
uint8_t padFor(char keyType) { return keyType == 'C' ? 0x20 : 0x00; }

}  // namespace

// Reads nothing yet: open follows with loadHeader, and createEmpty follows with initialise.
CdxStore::CdxStore(files::File file, bool readOnly) : pager_(std::move(file), readOnly) {}

// For example, "a.cdx" gives "a.cdx.new".
std::string CdxStore::creationPath(std::string_view path) { return std::string(path) + ".new"; }

std::unique_ptr<CdxStore> CdxStore::open(files::FileSystem& fs, std::string_view path, bool readOnly,
                                         bool create, Ref<ErrorObject>& err) {
  // With create, the empty file is first made and put in place, then opened like any existing one.
  if (create && !createEmpty(fs, path, err)) return nullptr;
  std::error_code ec;
  // A create always opens read-write, even when readOnly was asked for.
  files::File f = fs.open(path, readOnly && !create ? files::kRead : files::kReadWrite, ec);
  if (ec || !f.isOpen()) {
    err = tableError(create ? eg::kCreate : eg::kOpen, create ? sub::kCreate : sub::kIndexOpen,
                     ec.value(), std::string(path), "Impossibile aprire l'indice",
                     create ? "create" : "open");
    return nullptr;
  }
  // The pager is read-only exactly when the file was opened for reading only, so it refuses writes
  // the handle cannot do.
  auto store = std::make_unique<CdxStore>(std::move(f), readOnly && !create);
  // Only writable stores get a journal; a read-only store keeps journal_ null, and recover then
  // sees empty content.
  if (!store->pager_.readOnly()) store->attachJournal(fs);
  try {
    // Header, directory and every tag header are read now, so a damaged file fails the open
    // instead of a later call.
    store->loadHeader(true);
  } catch (const CdxFault& e) {
    // A damaged file is an open error (osCode 0) so that the caller recreates the index.
    err = tableError(create ? eg::kCreate : eg::kOpen, create ? sub::kCreate : sub::kIndexOpen, e.osCode,
                     std::string(path),
                     e.description, create ? "create" : "open");
    return nullptr;
  }
  return store;
}

// The empty index is written whole beside its place and renamed over it: a
// writer stopped at any moment leaves the old file or the new one, never a
// file cut short of its header. A copy left by a stopped writer is replaced.
bool CdxStore::createEmpty(files::FileSystem& fs, std::string_view path, Ref<ErrorObject>& err) {
  const std::string work = creationPath(path);
  std::error_code ec;
  // The work file is opened with create and truncate.
  files::File f = fs.open(work, files::kReadWrite | files::kCreate | files::kTruncate, ec);
  if (ec || !f.isOpen()) {
    err = tableError(eg::kCreate, sub::kCreate, ec.value(), std::string(path), "Impossibile creare l'indice",
                     "create");
    return false;
  }
  try {
    // A temporary writable store lays down the file header and an empty directory root in the work
    // file.
    CdxStore(std::move(f), false).initialise();
  } catch (const CdxFault& e) {
    std::error_code ignored;  // the write's failure is what is reported
    // The work file is removed when it can be; a failed removal is not reported.
    if (!fs.eraseIfPresent(work, ignored)) ignored.clear();
    err = tableError(eg::kCreate, sub::kCreate, e.osCode, std::string(path), e.description, "create");
    return false;
  }
  // The rename is the only step that touches `path`, and it runs only after the work file has been
  // fully written.
  if (!fs.rename(work, path, ec)) {
    std::error_code ignored;
    if (!fs.eraseIfPresent(work, ignored)) ignored.clear();
    err = tableError(eg::kCreate, sub::kCreate, ec.value(), std::string(path), "Impossibile creare l'indice",
                     "create");
    return false;
  }
  return true;
}

// Public operations catch a CdxFault and record it here instead of throwing. The error stays in
// error_ until clearError.
void CdxStore::fail(const CdxFault& f, const char* operation) {
  error_ = tableError(f.genCode, f.subCode, f.osCode, path(), f.description, operation);
}

// ---- header and directory ----

void CdxStore::initialise() {
  // The header starts zeroed, so the free-list head, the counter, the state marker and the
  // reserved bytes all begin at 0.
  std::array<uint8_t, kHeaderSize> h{};
  // The directory root goes right after the two pages the file header fills.
  putLe32(h.data(), 2 * kCdxPageSize);
  putLe16(h.data() + 12, kDirKeyLength);
  h[14] = kOptCompact | kOptCompound;
  h[15] = 1;
  pager_.write(0, h.data(), h.size());
  CdxNode root;
  // A single node that is both root and leaf is an empty directory.
  root.attr = CdxNode::kRootBit | CdxNode::kLeafBit;
  root.keyLength = kDirKeyLength;
  // Directory keys are space-padded names, hence pad 0x20.
  pager_.put(2 * kCdxPageSize, root, 0x20);
  counter_ = 0;
  dir_ = std::make_unique<CdxTree>(pager_, 0, 2 * kCdxPageSize, kDirKeyLength, 0x20);
}

void CdxStore::loadHeader(bool sizeKnown) {
  // reload passes false, so a file that another process has grown or shrunk is measured again.
  if (!sizeKnown) pager_.reloadSize();
  if (pager_.size() < kHeaderSize) corrupt("intestazione troncata");
  // Header, directory and tag headers lie in the first pages of most files:
  // one read for them all, dropped once they are loaded.
  struct Forget {
    // The destructor drops the preread block even when loading throws.
    CdxPager& pager;
    ~Forget() { pager.forgetPreread(); }
  } forget{pager_};
  // For example, a 100000-byte file reads 16384 bytes and a 3000-byte file reads all 3000.
  pager_.preread(static_cast<size_t>(std::min<uint64_t>(pager_.size(), kOpenRead)));
  std::array<uint8_t, 16> h{};
  // Only the first 16 bytes are needed: root, free-list head, counter and key length.
  pager_.read(0, h.data(), h.size());
  if (le16(h.data() + 12) != kDirKeyLength) corrupt("intestazione non valida");
  // refresh and lock compare counter_ with the counter on disk to detect changes made by other
  // processes.
  counter_ = le32(h.data() + 8);
  dir_ = std::make_unique<CdxTree>(pager_, 0, le32(h.data()), kDirKeyLength, 0x20);
  loadTags();
}

void CdxStore::loadTags() {
  std::vector<Tag> loaded;
  std::string name;
  uint32_t header = 0;
  for (CdxPos p = dir_->first(); p.valid(); p = dir_->next(p)) {
    // Bounds the walk, so a directory that links back on itself fails instead of looping forever.
    if (loaded.size() > pager_.pageLimit()) corrupt("directory dei tag non valida");
    dir_->read(p, name, header);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    loaded.push_back(readTag(name, header));
  }
  // Tag numbers follow the order of the headers in the file, not the order of the names.
  std::sort(loaded.begin(), loaded.end(), [](const Tag& a, const Tag& b) { return a.header < b.header; });
  // The memory tags of the old list are moved to the end, after every page tag, before the old
  // list is replaced.
  for (Tag& t : tags_)  // memory tags live on
    if (t.header == 0) loaded.push_back(std::move(t));
  tags_ = std::move(loaded);
  // Every tag gets a new generation, so cursors treat what they held as possibly moved.
  for (Tag& t : tags_) t.generation = ++generations_;
}

CdxStore::Tag CdxStore::readTag(std::string name, uint32_t header) {
  // A header must start on a page boundary, lie after the file header's two pages and fit whole
  // inside the file.
  if (header % kCdxPageSize != 0 || header < 2 * kCdxPageSize ||
      uint64_t{header} + kHeaderSize > pager_.size())
    corrupt("intestazione del tag " + name + " fuori dal file");
  std::array<uint8_t, kHeaderSize> h{};
  pager_.read(header, h.data(), h.size());
  Tag t;
  t.header = header;
  t.info.name = name;
  t.info.keyLength = le16(h.data() + 12);
  // A key length of zero, or one too long for a page, marks the file damaged.
  if (t.info.keyLength == 0 || t.info.keyLength > CdxFile::kMaxKeyLength)
    corrupt("lunghezza di chiave non valida nel tag " + name);
  t.info.unique = (h[14] & kOptUnique) != 0;
  char type = static_cast<char>(h[500]);
  // An unknown type letter is read as 'C'.
  t.info.keyType = (type == 'C' || type == 'N' || type == 'D' || type == 'L') ? type : 'C';
  t.info.descending = le16(h.data() + 502) == 1;
  // The key pool is capped at 512 bytes so both expressions stay inside the 1024-byte header. The
  // key expression starts at offset 512, and the FOR expression takes what is left after the key
  // pool.
  size_t keyPool = std::min<size_t>(le16(h.data() + 510), 512);
  t.info.keyExpr = cString(h.data() + 512, keyPool);
  // A FOR expression is read only when its option bit is set.
  if (h[14] & kOptFor) t.info.forExpr = cString(h.data() + 512 + keyPool, 512 - keyPool);
  t.index = std::make_unique<CdxTree>(pager_, header, le32(h.data()), t.info.keyLength,
                                      padFor(t.info.keyType));
  return t;
}

void CdxStore::writeTagHeader(uint32_t header, const TagInfo& info) {
  // Each pool counts its NUL. For example, a key "UPPER(NAME)" of 11 bytes gives 12, and no FOR
  // expression gives 1, for 13 in all.
  size_t keyPool = info.keyExpr.size() + 1, forPool = info.forExpr.size() + 1;
  // Both pools must fit in the 512 bytes from offset 512 to the end of the header.
  if (keyPool + forPool > 512)
    throw CdxFault{eg::kLimit, sub::kCreate, 0, "Espressione dell'indice troppo lunga"};
  std::array<uint8_t, kHeaderSize> h{};
  // The tree has no root yet; callers follow this with CdxTree::createEmpty.
  putLe32(h.data(), kCdxNone);
  putLe16(h.data() + 12, info.keyLength);
  h[14] = static_cast<uint8_t>(kOptCompact | kOptCompound | (info.unique ? kOptUnique : 0) |
                               (info.forExpr.empty() ? 0 : kOptFor));
  h[15] = 1;
  h[500] = static_cast<uint8_t>(info.keyType);
  putLe16(h.data() + 502, info.descending ? 1 : 0);
  putLe16(h.data() + 506, static_cast<uint16_t>(forPool));
  putLe16(h.data() + 510, static_cast<uint16_t>(keyPool));
  std::memcpy(h.data() + 512, info.keyExpr.data(), info.keyExpr.size());
  // With an empty FOR expression nothing is copied, and the zeroed byte left there serves as its
  // terminator.
  std::memcpy(h.data() + 512 + keyPool, info.forExpr.data(), info.forExpr.size());
  pager_.write(header, h.data(), h.size());
}

std::string CdxStore::dirKey(std::string_view name) {
  // For example, "cust" becomes "CUST" plus six spaces; "customerid1" is cut to "CUSTOMERID".
  std::string k = upperTagName(name.substr(0, kDirKeyLength));
  k.resize(kDirKeyLength, ' ');
  return k;
}

// ---- tags ----

const TagInfo& CdxStore::info(int tag) const {
  // Out-of-range numbers get a shared empty TagInfo, so callers always receive a reference.
  static const TagInfo none;
  return tag >= 0 && tag < tagCount() ? tags_[static_cast<size_t>(tag)].info : none;
}

CdxStore::Tag& CdxStore::at(int tag) {
  // Callers catch this fault and turn it into error_.
  if (tag < 0 || tag >= tagCount())
    throw CdxFault{eg::kArg, sub::kNoOrder, 0, "Tag inesistente nell'indice"};
  return tags_[static_cast<size_t>(tag)];
}

int CdxStore::find(std::string_view name) const {
  std::string n = upperTagName(name);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  for (size_t i = 0; i < tags_.size(); ++i)
    if (tags_[i].info.name == n) return static_cast<int>(i);
  return -1;
}

bool CdxStore::isMemoryTag(int tag) const {
  // A header offset of 0 is what marks a memory tag.
  return tag >= 0 && tag < tagCount() && tags_[static_cast<size_t>(tag)].header == 0;
}

void CdxStore::requireWritable() const {
  if (pager_.readOnly()) throw CdxFault{eg::kReadOnly, sub::kReadOnly, 0, "Indice aperto in sola lettura"};
}

void CdxStore::commit(int tag) {
  // Passing -1 moves no tag's generation; only the file counter changes.
  if (tag >= 0 && tag < tagCount()) tags_[static_cast<size_t>(tag)].generation = ++generations_;
  if (pager_.readOnly()) return;
  uint8_t buf[4];
  // The counter written is the one this store now holds, so its own next refresh sees no change.
  putLe32(buf, ++counter_);
  pager_.write(8, buf, 4);
}

int CdxStore::addTag(const TagInfo& given) {
  try {
    TagInfo info = given;
    // The name is uppercased before it is checked and looked up.
    info.name = upperTagName(info.name);
    // A name must fit the 10-byte directory key.
    if (info.name.empty() || info.name.size() > kDirKeyLength || info.keyLength == 0)
      throw CdxFault{eg::kArg, sub::kCreate, 0, "Nome o lunghezza del tag non validi"};
    if (info.keyType != 'C' && info.keyType != 'N' && info.keyType != 'D' && info.keyType != 'L')
      info.keyType = 'C';
    int old = find(info.name);
    // An existing page tag re-made with a key that still fits a page keeps its header page. Any
    // other existing tag of that name is removed first, for example a memory tag turning into a
    // page tag.
    bool keepPlace = old >= 0 && info.keyLength <= CdxFile::kMaxKeyLength &&
                     tags_[static_cast<size_t>(old)].header != 0;
    // When the removal fails, removeTag has already set error_.
    if (old >= 0 && !keepPlace && !removeTag(info.name)) return -1;
    // A key too long for a page makes a memory tag, which needs no write access.
    if (info.keyLength > CdxFile::kMaxKeyLength) return addMemoryTag(info);
    requireWritable();
    return keepPlace ? replacePageTag(old, info) : addPageTag(info);
  } catch (const CdxFault& f) {
    fail(f, "addTag");
    return -1;
  }
}

// Memory tags are appended after every page tag and touch neither the file nor the counter.
int CdxStore::addMemoryTag(const TagInfo& info) {
  Tag t;
  t.info = info;
  t.index = std::make_unique<CdxMemTag>();
  t.generation = ++generations_;
  tags_.push_back(std::move(t));
  return tagCount() - 1;
}

// An existing tag of the same name keeps its header page, hence its place.
int CdxStore::replacePageTag(int old, const TagInfo& info) {
  Tag& t = tags_[static_cast<size_t>(old)];
  // discard tolerates a damaged old tree instead of failing.
  t.index->discard();
  writeTagHeader(t.header, info);
  auto tree = std::make_unique<CdxTree>(pager_, t.header, kCdxNone, info.keyLength, padFor(info.keyType));
  tree->createEmpty();
  t.index = std::move(tree);
  t.info = info;
  commit(old);
  return old;
}

int CdxStore::addPageTag(const TagInfo& info) {
  // Two pages are taken because a tag header is 1024 bytes.
  uint32_t header = pager_.allocateAtEnd(2);
  writeTagHeader(header, info);
  auto tree = std::make_unique<CdxTree>(pager_, header, kCdxNone, info.keyLength, padFor(info.keyType));
  tree->createEmpty();
  // The directory entry is added only once the header and empty tree exist.
  dir_->insert(dirKey(info.name), header);
  Tag t;
  t.info = info;
  t.header = header;
  t.index = std::move(tree);
  // The new page tag goes before the first memory tag. For example, with tags A, B and memory tag
  // M it gets number 2, and M becomes 3.
  auto pos = std::find_if(tags_.begin(), tags_.end(), [](const Tag& x) { return x.header == 0; });
  int index = static_cast<int>(pos - tags_.begin());
  tags_.insert(pos, std::move(t));
  commit(index);
  return index;
}

bool CdxStore::removeTag(std::string_view name) {
  int i = find(name);
  // An unknown name returns false without setting error_.
  if (i < 0) return false;
  try {
    Tag& t = tags_[static_cast<size_t>(i)];
    if (t.header != 0) {
      requireWritable();
      t.index->discard();
      dir_->erase(dirKey(t.info.name), t.header);
      // Both pages of the tag header are freed.
      pager_.release(t.header);
      pager_.release(t.header + static_cast<uint32_t>(kCdxPageSize));
    }
    // Every later tag's number drops by one.
    tags_.erase(tags_.begin() + i);
    commit(-1);
    return true;
  } catch (const CdxFault& f) {
    fail(f, "removeTag");
    return false;
  }
}

// ---- keys ----

std::string CdxStore::normalKey(int tag, std::string_view key) const {
  // There is no range check here; insert and erase call at first, which checks it.
  const Tag& t = tags_[static_cast<size_t>(tag)];
  // With key length 6 and type 'C', "AB" becomes "AB" plus four spaces, and "ABCDEFGH" becomes
  // "ABCDEF".
  std::string k(key.substr(0, t.info.keyLength));
  k.resize(t.info.keyLength, static_cast<char>(padFor(t.info.keyType)));
  return k;
}

bool CdxStore::build(int tag, const CdxFeed& next, bool reusePages) {
  try {
    Tag& t = at(tag);
    if (t.header != 0) requireWritable();
    uint16_t kl = t.info.keyLength;
    char pad = static_cast<char>(padFor(t.info.keyType));
    // Wraps the caller's feed so every key reaches the tree cut or padded to the tag's key length.
    CdxFeed feed = [&](std::string& key, uint32_t& recno) {
      if (!next(key, recno)) return false;
      key.resize(kl, pad);
      return true;
    };
    try {
      // Only page tags can reuse pages: readTag, replacePageTag and addPageTag give each page tag
      // a CdxTree, which the cast relies on.
      if (reusePages && t.header != 0)
        static_cast<CdxTree&>(*t.index).buildReusingPages(feed, t.info.unique);
      else
        t.index->build(feed, t.info.unique);
    } catch (...) {
      // A failed build may already have changed part of the tree. The generation and counter still
      // move so nobody trusts old positions, and then the fault goes on to the outer catch.
      commit(tag);
      throw;
    }
    commit(tag);
    return true;
  } catch (const CdxFault& f) {
    fail(f, "buildTag");
    return false;
  }
}

bool CdxStore::insert(int tag, std::string_view key, uint32_t recno) {
  try {
    Tag& t = at(tag);
    if (t.header != 0) requireWritable();
    std::string k = normalKey(tag, key);
    // For a unique tag, an entry with the same key answers the call. If its record number matches,
    // the result is true with nothing changed; otherwise it is false with no error. For example,
    // with ("A",5) present, inserting ("A",7) gives false.
    if (t.info.unique) {
      CdxPos p = t.index->findFirstNot(
          [&](std::string_view e, uint32_t) { return std::memcmp(e.data(), k.data(), k.size()) < 0; });
      if (p.valid()) {
        std::string found;
        uint32_t foundRec = 0;
        t.index->read(p, found, foundRec);
        if (found == k) return foundRec == recno;
      }
    }
    // A pair already present counts as success, with no commit.
    if (!t.index->insert(k, recno)) return true;
    // The cached count is adjusted only when it was current before. commit moves the generation,
    // so countGeneration is then set to match again.
    bool counted = t.countGeneration == t.generation;
    commit(tag);
    if (counted) t.count++, t.countGeneration = t.generation;
    return true;
  } catch (const CdxFault& f) {
    fail(f, "insertKey");
    return false;
  }
}

bool CdxStore::erase(int tag, std::string_view key, uint32_t recno) {
  try {
    Tag& t = at(tag);
    if (t.header != 0) requireWritable();
    // A missing pair returns false without setting error_.
    if (!t.index->erase(normalKey(tag, key), recno)) return false;
    bool counted = t.countGeneration == t.generation;
    commit(tag);
    if (counted && t.count > 0) t.count--, t.countGeneration = t.generation;
    return true;
  } catch (const CdxFault& f) {
    fail(f, "deleteKey");
    return false;
  }
}

uint64_t CdxStore::count(int tag) {
  try {
    Tag& t = at(tag);
    // The index is counted in full only when the cached count is stale; insert and erase otherwise
    // keep it up to date.
    if (t.countGeneration != t.generation) {
      t.count = t.index->count();
      t.countGeneration = t.generation;
    }
    return t.count;
  } catch (const CdxFault& f) {
    fail(f, "keyCount");
    return 0;
  }
}

bool CdxStore::verify(int tag, std::vector<std::pair<std::string, uint32_t>>& entries, std::string& problem) {
  if (tag < 0 || tag >= tagCount()) {
    problem = "tag inesistente";
    return false;
  }
  // verify reports through `problem` and never touches error_.
  return tags_[static_cast<size_t>(tag)].index->verify(entries, problem);
}

// ---- sharing ----

bool CdxStore::lock(bool wait) {
  if (pager_.readOnly()) {
    fail(CdxFault{eg::kReadOnly, sub::kReadOnly, 0, "Indice aperto in sola lettura"}, "lock");
    return false;
  }
  std::error_code ec;
  // Takes the lock byte exclusively; `wait` chooses whether to block.
  if (!pager_.file().lock(kLockOffset, 1, true, wait, ec)) {
    // When not waiting, a lock held elsewhere returns false without recording an error.
    if (ec && ec != std::errc::resource_unavailable_try_again)
      fail(CdxFault{eg::kLock, sub::kWrite, ec.value(), "Blocco dell'indice non riuscito"}, "lock");
    return false;
  }
  locked_ = true;
  // The repair state is reset on every lock; recover may set it again.
  repair_ = CdxRepair::None;
  repairIntents_.clear();
  uint8_t marker = 0;
  try {
    // The change counter and the state marker in one read of the header.
    uint8_t head[kMarkerOffset + 1];
    pager_.read(0, head, sizeof head);
    // A different counter on disk means another process changed the file, so the header and tags
    // are read again.
    if (le32(head + 8) != counter_) reload();
    marker = head[kMarkerOffset];
    // A marker of 1 means an earlier update was cut short.
    if (marker == 1) recover();
  } catch (const CdxFault& f) {
    fail(f, "lock");
  }
  if (!error_ && marker > 1)
    fail(CdxFault{eg::kCorruption, sub::kIndexStale, 0, "Indice danneggiato: va ricostruito"}, "lock");
  // On any error the lock is released, so a failed lock does not keep the file locked. locked_
  // stays true if the release itself fails.
  if (error_) {
    std::error_code ignored;  // the failure already reported is the one that matters
    if (pager_.file().unlock(kLockOffset, 1, ignored)) locked_ = false;
    return false;
  }
  return true;
}

// An update that did not end (its writer stopped) is finished here when the
// journal holds every page it was writing: the pages are written again, the
// counter moves on (so that every process drops what it holds of the file)
// and the mark is cleared. Otherwise what is left to do is said through
// repair_: the record's keys the journal names, or a rebuild.
void CdxStore::recover() {
  // With no journal the content is empty, which leads to a rebuild.
  CdxJournal::Content c = journal_ ? journal_->read() : CdxJournal::Content{};
  const bool record = c.started && c.kind == CdxJournal::Kind::Record;
  // A record update that journaled its intents but no pages left the file unchanged. The table
  // redoes the keys of the named records.
  if (record && c.pages.empty()) {
    repair_ = CdxRepair::Record;
    repairIntents_.push_back(std::move(c.intent));
    for (std::string& more : c.more) repairIntents_.push_back(std::move(more));
    return;
  }
  // A bulk update, or one whose last journaled run is not flagged last, cannot be replayed. The
  // second test runs only when `record` holds, and pages is then non-empty.
  if (!record || !c.pages.back().last) {
    repair_ = CdxRepair::Rebuild;
    return;
  }
  // Replayed pages go straight to the file instead of being held.
  pager_.holdWrites(false);
  for (const auto& p : c.pages)
    for (const auto& [offset, bytes] : p.writes) pager_.write(offset, bytes.data(), bytes.size());
  // Reloads first so the tags match the restored pages before the counter moves.
  reload();
  commit(-1);
  const uint8_t sound = 0;
  // The mark is cleared only after every page has been written again.
  pager_.write(kMarkerOffset, &sound, 1);
}

bool CdxStore::unlock() {
  // A store that holds no lock has nothing to release.
  if (!locked_) return true;
  try {
    pager_.flush();  // what another workstation reads after the lock is on disk
  } catch (const CdxFault& f) {
    fail(f, "unlock");
    return false;
  }
  std::error_code ec;
  // When the flush fails, the function returns before the lock is released.
  if (!pager_.file().unlock(kLockOffset, 1, ec)) {
    fail(CdxFault{eg::kLock, sub::kWrite, ec.value(), "Sblocco dell'indice non riuscito"}, "unlock");
    return false;
  }
  locked_ = false;
  return true;
}

CdxHealth CdxStore::probe() {
  std::error_code ec;
  // Our own write lock would be turned into a shared one by a second request.
  if (!locked_ && !pager_.file().lock(kLockOffset, 1, false, false, ec)) return CdxHealth::Busy;
  uint8_t marker = 0;
  CdxHealth health = CdxHealth::Sound;
  try {
    pager_.read(kMarkerOffset, &marker, 1);
    if (marker == 1) health = CdxHealth::Interrupted;
    else if (marker != 0) health = CdxHealth::Damaged;
  } catch (const CdxFault&) {
    health = CdxHealth::Damaged;
  }
  if (!locked_ && !pager_.file().unlock(kLockOffset, 1, ec)) return CdxHealth::Busy;
  return health;
}

// Changes are held in memory only while the file says it is being updated:
// the journal's start record and then the mark go out before the first held
// page, and the held pages (after their images in the journal, for a record
// update) before the mark is cleared. The file's first page, which holds the
// mark, goes last when it changed, and clears the mark in the same write.
bool CdxStore::setMarker(uint8_t state, const char* operation) {
  try {
    // Damage seen while an update cut short waits for its repair may be that
    // update's half-written pages: the repair, not a rebuild, is due.
    uint8_t now = 0;
    // The disk marker is read only when no record update is journaling.
    if (state == 2 && !journaling_) pager_.read(kMarkerOffset, &now, 1);
    // Keeps the mark at 1 so the pending repair runs instead of a rebuild.
    if (state == 2 && now == 1) return true;
    // A new update starts with an empty queue of intents.
    if (state == 1) queued_.clear();
    // Queued intents reach the journal before any held page is flushed.
    if (state == 0 && !queued_.empty()) writeQueued();
    // Tells the flush hook that this flush is the update's last, so the journal flags its final
    // run; recover needs that flag before it replays.
    ending_ = state == 0;
    std::string first;
    // Writes the held pages except the first one, which comes back in `first`.
    if (state == 0) pager_.flushButFirstPage(first);
    pager_.holdWrites(false);
    ending_ = false;
    // The journal's start record is written before the mark is set on disk.
    if (state == 1 && journal_) journal_->start(intent_.empty() ? CdxJournal::Kind::Bulk : CdxJournal::Kind::Record, intent_);
    // Only a record update, one with a non-empty intent, journals its pages.
    journaling_ = state == 1 && journal_ && !intent_.empty();
    if (state == 0) updateStepDone(UpdateStep::BeforeMarkCleared);
    // When the first page was held, a single write puts it on disk with its marker byte set to the
    // new state.
    if (first.size() > kMarkerOffset) {
      first[kMarkerOffset] = static_cast<char>(state);
      pager_.write(0, first.data(), first.size());
    } else {
      pager_.write(kMarkerOffset, &state, 1);
    }
    if (state == 1) updateStepDone(UpdateStep::IntentWritten);
    // Once the mark of 1 is on disk, later writes are held in memory.
    if (state == 1) pager_.holdWrites(true);
    if (state == 0) repair_ = CdxRepair::None;
    return true;
  } catch (const CdxFault& f) {
    // ending_ is cleared on failure so the next flush is not taken for an update's last.
    ending_ = false;
    fail(f, operation);
    return false;
  }
}

bool CdxStore::beginUpdate(std::string_view intent) {
  intent_.assign(intent);
  return setMarker(1, "beginUpdate");
}

bool CdxStore::addIntents(const std::vector<std::string>& intents) {
  try {
    // Intents can be added only while a record update is journaling.
    if (!journaling_ || !journal_) throw CdxFault{eg::kWrite, sub::kWrite, 0, "Aggiornamento dell'indice non in corso"};
    queued_.insert(queued_.end(), intents.begin(), intents.end());
    writeQueued();
    return true;
  } catch (const CdxFault& f) {
    fail(f, "addIntents");
    return false;
  }
}

bool CdxStore::queueIntent(std::string intent) {
  if (!journaling_ || !journal_) {
    fail(CdxFault{eg::kWrite, sub::kWrite, 0, "Aggiornamento dell'indice non in corso"}, "addIntents");
    return false;
  }
  queued_.push_back(std::move(intent));
  return true;
}

// The intents queued go to the journal in one write; throws CdxFault.
void CdxStore::writeQueued() {
  if (queued_.empty()) return;
  std::vector<std::string> intents;
  // queued_ is emptied before the journal write.
  intents.swap(queued_);
  journal_->addIntents(intents);
  // One IntentWritten step is reported for each intent written.
  for (size_t i = 0; i < intents.size(); ++i) updateStepDone(UpdateStep::IntentWritten);
}

void CdxStore::abandonUpdate() {
  journaling_ = false;
  queued_.clear();
  try {
    // Held pages are dropped, and reload reads header and tags as the disk now holds them. The
    // mark and the journal stay for a repair.
    pager_.discardHeld();
    reload();
  } catch (const CdxFault& f) {
    // Keeps the first error if one was already recorded.
    if (!error_) fail(f, "abandonUpdate");
  }
}

void CdxStore::attachJournal(files::FileSystem& fs) {
  journal_ = std::make_unique<CdxJournal>(fs, path());
  // The intents of the records whose keys the pages hold go first.
  pager_.setFlushHook([this](const CdxJournal::Writes& runs) {
    // Pages of a bulk update, or of no update, are not journaled.
    if (!journaling_) return;
    writeQueued();
    // Queued intents go to the journal before the page runs; ending_ flags the final run.
    journal_->addPages(runs, ending_);
  });
}

// Most opens look at their file a few times only: a mapping, whose making
// and unmaking cost more than a few reads, is had from the look that makes
// this many on.
constexpr int kLooksBeforeMapping = 32;

bool CdxStore::readFileHead(uint8_t* out) {
  // A memory file has no file head to read.
  if (pager_.file().isMemory()) return false;
  // The mapping is made on the 32nd look, so the first 31 looks read the file directly.
  if (!view_ && ++looks_ >= kLooksBeforeMapping) view_ = std::make_unique<HeaderView>(pager_.file(), true);
  std::error_code ec;
  if (view_ && view_->mapped()) return view_->read(out, ec);
  return pager_.file().readAt(0, out, HeaderView::kBytes, ec) == HeaderView::kBytes;
}

void CdxStore::refresh() {
  try {
    uint8_t buf[HeaderView::kBytes];
    // When the file head cannot be read, the counter is read through the pager instead.
    if (!readFileHead(buf)) pager_.read(0, buf, 12);
    if (le32(buf + 8) == counter_) return;
    reload();
  } catch (const CdxFault& f) {
    fail(f, "refresh");
  }
}

void CdxStore::reload() {
  // Cached pages are dropped first so loadHeader cannot use pages another process has replaced.
  pager_.dropCache();
  loadHeader();
}

// ---- for cursors ----

CdxTagIndex* CdxStore::index(int tag) {
  // Out-of-range tag numbers give null.
  return tag >= 0 && tag < tagCount() ? tags_[static_cast<size_t>(tag)].index.get() : nullptr;
}

uint64_t CdxStore::generation(int tag) const {
  // Out-of-range numbers give 0; real generations start at 1, since each one is taken by
  // pre-increment.
  return tag >= 0 && tag < tagCount() ? tags_[static_cast<size_t>(tag)].generation : 0;
}

// Out-of-range tag numbers throw std::out_of_range from at, not a CdxFault.
uint16_t CdxStore::keyLength(int tag) const { return tags_.at(static_cast<size_t>(tag)).info.keyLength; }
uint8_t CdxStore::pad(int tag) const { return padFor(tags_.at(static_cast<size_t>(tag)).info.keyType); }
bool CdxStore::descending(int tag) const { return tags_.at(static_cast<size_t>(tag)).info.descending; }

}  // namespace kob::dbf
