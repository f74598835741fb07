// Tests of compound index files: tags and their headers, reopening from disk and
// "mem:", the on-disk layout read back byte by byte, sharing between two open
// files, read-only opens and open errors.
#include "platform/dbf/cdx_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/codepage.h"
#include "platform/dbf/cdx_store.h"

namespace kob::dbf {
namespace {

using Entry = std::pair<std::string, uint32_t>;

// The parameter chooses storage: true uses a "mem:" path, false a folder from mkdtemp that
// TearDown removes.
class CdxFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (memory()) {
      path_ = "mem:data/ana01.cdx";
      return;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "kob_cdxf_XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, which is why it is given the string's
    // writable buffer.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    folder_ = tmpl;
    path_ = folder_ + "/ana01.cdx";
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  bool memory() const { return GetParam(); }

  // EXPECT rather than ASSERT, since ASSERT cannot return a value; callers assert on the pointer
  // they get.
  std::unique_ptr<CdxFile> create() {
    Ref<ErrorObject> err;
    auto f = CdxFile::create(fs_, path_, err);
    EXPECT_TRUE(f) << (err ? err->description : "");
    return f;
  }
  std::unique_ptr<CdxFile> reopen(bool readOnly = false) {
    Ref<ErrorObject> err;
    auto f = CdxFile::open(fs_, path_, readOnly, err);
    EXPECT_TRUE(f) << (err ? err->description : "");
    return f;
  }
  // Stops at 100000 entries, so a looping chain ends the walk.
  static std::vector<Entry> walk(CdxFile& f, int tag) {
    std::vector<Entry> out;
    auto c = f.cursor(tag);
    for (bool more = c.first(); more && out.size() < 100000; more = c.next())
      out.emplace_back(std::string(c.key()), c.recno());
    return out;
  }
  // Character keys are stored as collation weights padded with the weight of a blank. text("C1",
  // 6) is two weights followed by four blank weights.
  static std::string text(std::string_view s, size_t len) {
    std::string k = collation::toWeights(s);
    k.resize(len, static_cast<char>(collation::weight(' ')));
    return k;
  }

  // One FileSystem for both opens in a test, so that "mem:" files survive between create and
  // reopen.
  files::FileSystem fs_;
  std::string folder_, path_;
};

std::vector<TagInfo> sampleTags() {
  std::vector<TagInfo> tags(3);
  tags[0].name = "codice";
  tags[0].keyExpr = "CODICE";
  tags[0].keyLength = 6;
  tags[0].unique = true;
  tags[1].name = "IMPORTO";
  tags[1].keyExpr = "IMPORTO";
  tags[1].forExpr = "!Deleted() .and. IMPORTO > 0";
  tags[1].keyType = 'N';
  tags[1].keyLength = 8;
  tags[1].descending = true;
  tags[2].name = "DATA";
  tags[2].keyExpr = "DTOS(DATA)+CODICE";
  tags[2].keyType = 'D';
  tags[2].keyLength = 8;
  return tags;
}

TEST_P(CdxFileTest, TagsAndKeysSurviveReopen) {
  std::vector<TagInfo> tags = sampleTags();
  {
    auto f = create();
    ASSERT_TRUE(f);
    for (const TagInfo& t : tags) ASSERT_GE(f->addTag(t), 0);
    for (uint32_t r = 1; r <= 500; ++r) {
      char code[8];
      // 7919 shares no factor with 100000, so the 500 codes are distinct and the unique tag takes
      // them all; r=1 gives "C07919".
      std::snprintf(code, sizeof code, "C%05u", r * 7919 % 100000);
      ASSERT_TRUE(f->insertKey(0, text(code, 6), r));
      // Amounts run from -20 for r%50 == 0 up to 53.5 for r%50 == 49.
      ASSERT_TRUE(f->insertKey(1, cdxNumberKey((r % 50) * 1.5 - 20), r));
      ASSERT_TRUE(f->insertKey(2, cdxDateKey(Date::fromYmd(2024, 1 + r % 12, 1 + r % 28)), r));
    }
  }
  auto f = reopen();
  ASSERT_TRUE(f);
  ASSERT_EQ(f->tagCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const TagInfo& t = f->tag(i);
    EXPECT_EQ(t.name, i == 0 ? "CODICE" : tags[static_cast<size_t>(i)].name);
    EXPECT_EQ(t.keyExpr, tags[static_cast<size_t>(i)].keyExpr);
    EXPECT_EQ(t.forExpr, tags[static_cast<size_t>(i)].forExpr);
    EXPECT_EQ(t.keyType, tags[static_cast<size_t>(i)].keyType);
    EXPECT_EQ(t.keyLength, tags[static_cast<size_t>(i)].keyLength);
    EXPECT_EQ(t.unique, tags[static_cast<size_t>(i)].unique);
    EXPECT_EQ(t.descending, tags[static_cast<size_t>(i)].descending);
    EXPECT_EQ(f->keyCount(i), 500u);
    std::vector<Entry> entries;
    std::string problem;
    EXPECT_TRUE(f->verifyTag(i, entries, problem)) << problem;
  }
  // The descending numeric tag starts from the largest amount.
  auto c = f->cursor(1);
  ASSERT_TRUE(c.first());
  // The descending tag starts at the largest amount, 49*1.5-20 = 53.5.
  EXPECT_EQ(cdxKeyNumber(c.key()), 49 * 1.5 - 20);
  ASSERT_TRUE(c.last());
  EXPECT_EQ(cdxKeyNumber(c.key()), -20.0);
  // findTag ignores case and gives -1 for an unknown name.
  EXPECT_EQ(f->findTag("data"), 2);
  EXPECT_EQ(f->findTag("Importo"), 1);
  EXPECT_EQ(f->findTag("nessuno"), -1);
}

TEST_P(CdxFileTest, RemoveAndReplaceTags) {
  std::vector<TagInfo> tags = sampleTags();
  {
    auto f = create();
    for (const TagInfo& t : tags) ASSERT_GE(f->addTag(t), 0);
    for (uint32_t r = 1; r <= 300; ++r) ASSERT_TRUE(f->insertKey(2, cdxNumberKey(r), r));
    // removeTag ignores case as well; a second removal finds nothing and returns false.
    ASSERT_TRUE(f->removeTag("importo"));
    EXPECT_FALSE(f->removeTag("importo"));
    EXPECT_EQ(f->tagCount(), 2);
  }
  auto f = reopen();
  ASSERT_EQ(f->tagCount(), 2);
  EXPECT_EQ(f->tag(0).name, "CODICE");
  EXPECT_EQ(f->tag(1).name, "DATA");
  EXPECT_EQ(f->keyCount(1), 300u);
  // Replacing a tag keeps its place and empties it.
  TagInfo again = tags[2];
  again.keyExpr = "DTOS(DATA)";
  EXPECT_EQ(f->addTag(again), 1);
  EXPECT_EQ(f->keyCount(1), 0u);
  EXPECT_EQ(f->tag(1).keyExpr, "DTOS(DATA)");
  // Pages freed by the removals are reused instead of growing the file.
  std::error_code ec;
  // The size is taken before inserting, so that an equal size after 100 keys shows that freed
  // pages were reused.
  uint64_t before = fs_.readAll(path_, ec)->size();
  for (uint32_t r = 1; r <= 100; ++r) ASSERT_TRUE(f->insertKey(1, cdxNumberKey(r), r));
  EXPECT_EQ(fs_.readAll(path_, ec)->size(), before);
  f.reset();
  f = reopen();
  EXPECT_EQ(f->tag(1).keyExpr, "DTOS(DATA)");
  EXPECT_EQ(f->keyCount(1), 100u);
}

TEST_P(CdxFileTest, ManyTagsKeepCreationOrder) {
  std::vector<std::string> names;
  {
    auto f = create();
    for (int i = 0; i < 90; ++i) {
      TagInfo t;
      // Names come in scrambled order, and tags must keep their order of creation.
      t.name = "T" + std::to_string((i * 37) % 90);  // not in name order
      t.keyExpr = "CAMPO" + std::to_string(i);
      t.keyLength = static_cast<uint16_t>(1 + i % 20);
      // addTag returns the new tag's index, which here is its creation index.
      ASSERT_EQ(f->addTag(t), i);
      ASSERT_TRUE(f->insertKey(i, std::string(t.keyLength, 'A'), static_cast<uint32_t>(i + 1)));
      names.push_back(t.name);
    }
    // Removing a tag shifts the later tags down one index, as the erase on names mirrors.
    ASSERT_TRUE(f->removeTag(names[10]));
    names.erase(names.begin() + 10);
  }
  auto f = reopen();
  ASSERT_EQ(f->tagCount(), static_cast<int>(names.size()));
  for (int i = 0; i < f->tagCount(); ++i) {
    EXPECT_EQ(f->tag(i).name, names[static_cast<size_t>(i)]);
    EXPECT_EQ(f->findTag(names[static_cast<size_t>(i)]), i);
    EXPECT_EQ(f->keyCount(i), 1u);
  }
}

TEST_P(CdxFileTest, InvalidTagsAreRefused) {
  auto f = create();
  TagInfo t;
  t.keyLength = 10;
  // Each refusal returns -1 and sets lastError. The refused cases are a blank name, a 15-character
  // name, a key length of 0 and a 600-character expression.
  EXPECT_EQ(f->addTag(t), -1);  // no name
  ASSERT_TRUE(f->lastError());
  f->clearError();
  t.name = "NOMETROPPOLUNGO";
  EXPECT_EQ(f->addTag(t), -1);
  t.name = "OK";
  t.keyLength = 0;
  EXPECT_EQ(f->addTag(t), -1);
  t.keyLength = 10;
  t.keyExpr = std::string(600, 'X');
  EXPECT_EQ(f->addTag(t), -1);
  EXPECT_EQ(f->tagCount(), 0);
  // An index with no tag behind it is refused by insertKey and by the cursor.
  EXPECT_FALSE(f->insertKey(3, "x", 1));
  EXPECT_FALSE(f->cursor(3).first());
}

// Reads the file back with the published layout only, independently of the engine.
TEST_P(CdxFileTest, LayoutReadsBackByteByByte) {
  {
    auto f = create();
    TagInfo t;
    t.name = "RAGSOC";
    t.keyExpr = "UPPER(RAGSOC)";
    t.forExpr = "TIPO='C'";
    t.keyLength = 12;
    ASSERT_EQ(f->addTag(t), 0);
    ASSERT_TRUE(f->insertKey(0, "ROSSI", 3));
    ASSERT_TRUE(f->insertKey(0, "BIANCHI", 1));
    ASSERT_TRUE(f->insertKey(0, "ROSSINI", 2));
  }
  std::error_code ec;
  auto bytes = fs_.readAll(path_, ec);
  ASSERT_TRUE(bytes);
  const auto* b = reinterpret_cast<const uint8_t*>(bytes->data());
  auto le16 = [&](size_t o) { return b[o] | (b[o + 1] << 8); };
  auto le32 = [&](size_t o) { return static_cast<uint32_t>(le16(o) | (le16(o + 2) << 16)); };
  ASSERT_EQ(bytes->size() % 512, 0u);
  // The directory's keys are 10 bytes long, and flag bits 0x60 in byte 14 mark compact and
  // compound.
  EXPECT_EQ(le16(12), 10);          // directory key length
  EXPECT_EQ(b[14] & 0x60, 0x60);    // compact, compound
  // Directory: a root leaf with one key, the tag name, whose record number is the header.
  uint32_t dirRoot = le32(0);
  EXPECT_EQ(le16(dirRoot), 3);
  EXPECT_EQ(le16(dirRoot + 2), 1);
  // Leaf header bytes: 20 holds the record bits, 21 the duplicate-count bits, 18 and 19 the masks
  // for duplicates and trailing blanks, and 23 the bytes per entry. Each entry packs the record
  // number, then the duplicate count, then the trailing count.
  unsigned recBits = b[dirRoot + 20], bytesPer = b[dirRoot + 23];
  uint64_t info = 0;
  for (unsigned i = 0; i < bytesPer; ++i) info |= uint64_t{b[dirRoot + 24 + i]} << (8 * i);
  uint32_t header = static_cast<uint32_t>(info & ((uint64_t{1} << recBits) - 1));
  unsigned dup = static_cast<unsigned>((info >> recBits) & b[dirRoot + 18]);
  unsigned trail = static_cast<unsigned>((info >> (recBits + b[dirRoot + 21])) & b[dirRoot + 19]);
  EXPECT_EQ(dup, 0u);
  // "RAGSOC" in a 10-byte directory key has 4 trailing blanks, so only its 6 bytes sit at the
  // page's end.
  EXPECT_EQ(trail, 4u);
  EXPECT_EQ(std::string(bytes->data() + dirRoot + 512 - 6, 6), "RAGSOC");
  // Tag header.
  EXPECT_EQ(le16(header + 12), 12);
  EXPECT_EQ(b[header + 14] & 0x08, 0x08);  // FOR clause
  EXPECT_EQ(le16(header + 502), 0);
  EXPECT_EQ(std::string(bytes->data() + header + 512), "UPPER(RAGSOC)");
  // The FOR expression follows the 13-character key expression and its terminating NUL, at offset
  // 14.
  EXPECT_EQ(le16(header + 510), 14);
  EXPECT_EQ(std::string(bytes->data() + header + 512 + 14), "TIPO='C'");
  // Tag root: one leaf; keys decompressed from the back of the page.
  uint32_t root = le32(header);
  EXPECT_EQ(le16(root), 3);
  ASSERT_EQ(le16(root + 2), 3);
  // 0xFFFFFFFF marks no sibling, so this root is the only leaf.
  EXPECT_EQ(le32(root + 4), 0xFFFFFFFFu);
  EXPECT_EQ(le32(root + 8), 0xFFFFFFFFu);
  recBits = b[root + 20];
  bytesPer = b[root + 23];
  std::string prev;
  // Key bytes are laid down from the end of the page backwards.
  size_t pos = 512;
  std::vector<Entry> got;
  for (unsigned e = 0; e < 3; ++e) {
    info = 0;
    for (unsigned i = 0; i < bytesPer; ++i) info |= uint64_t{b[root + 24 + e * bytesPer + i]} << (8 * i);
    // The record number is masked with the 32-bit value at offset 14.
    uint32_t recno = static_cast<uint32_t>(info & le32(root + 14));
    dup = static_cast<unsigned>((info >> recBits) & b[root + 18]);
    trail = static_cast<unsigned>((info >> (recBits + b[root + 21])) & b[root + 19]);
    // Only the bytes not shared with the previous key and not trailing blanks are stored. A key
    // sharing 5 bytes with the one before it and ending in 5 blanks stores just 2 of its 12.
    size_t len = 12 - dup - trail;
    pos -= len;
    std::string key = prev.substr(0, dup) + std::string(bytes->data() + root + pos, len) + std::string(trail, ' ');
    got.emplace_back(key, recno);
    prev = key;
  }
  std::vector<Entry> want = {{"BIANCHI     ", 1}, {"ROSSI       ", 3}, {"ROSSINI     ", 2}};
  EXPECT_EQ(got, want);
  // Free space is 512 less the 24-byte header, less 3 entries, less the 7, 5 and 2 stored key
  // bytes.
  EXPECT_EQ(le16(root + 12), 512 - 24 - 3 * bytesPer - (7 + 5 + 2));  // free bytes
}

// A reader written from the published layout alone: descend the first children of
// interior nodes (big-endian pointers), then follow the leaf chain decoding every key.
std::vector<Entry> independentWalk(const std::string& bytes, uint32_t header, size_t keyLength) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  auto le16 = [&](size_t o) { return static_cast<uint32_t>(b[o] | (b[o + 1] << 8)); };
  auto le32 = [&](size_t o) { return le16(o) | (le16(o + 2) << 16); };
  auto be32 = [&](size_t o) {
    return (uint32_t{b[o]} << 24) | (uint32_t{b[o + 1]} << 16) | (uint32_t{b[o + 2]} << 8) | b[o + 3];
  };
  uint32_t page = le32(header);
  while (!(le16(page) & 2)) page = be32(page + 12 + keyLength + 4);
  std::vector<Entry> out;
  // Follows right siblings until 0xFFFFFFFF; the guard caps the walk at 100000 pages.
  for (int guard = 0; page != 0xFFFFFFFFu && guard < 100000; ++guard, page = le32(page + 8)) {
    unsigned recBits = b[page + 20], dupBits = b[page + 21], per = b[page + 23];
    // prev starts empty on each page, so this reader expects no prefix shared across pages.
    std::string prev;
    size_t pos = 512;
    for (uint32_t e = 0; e < le16(page + 2); ++e) {
      uint64_t info = 0;
      for (unsigned i = 0; i < per; ++i) info |= uint64_t{b[page + 24 + e * per + i]} << (8 * i);
      size_t dup = (info >> recBits) & b[page + 18];
      size_t trail = (info >> (recBits + dupBits)) & b[page + 19];
      size_t len = keyLength - dup - trail;
      pos -= len;
      std::string key = prev.substr(0, dup) + bytes.substr(page + pos, len) + std::string(trail, ' ');
      out.emplace_back(key, static_cast<uint32_t>(info & le32(page + 14)));
      prev = key;
    }
  }
  return out;
}

TEST_P(CdxFileTest, LayoutMultiLevelTreeReadsIndependently) {
  std::vector<Entry> want;
  {
    auto f = create();
    TagInfo t;
    t.name = "CODICE";
    t.keyLength = 9;
    ASSERT_EQ(f->addTag(t), 0);
    ASSERT_EQ(f->addTag([] { TagInfo u; u.name = "ALTRO"; u.keyLength = 9; return u; }()), 1);
    for (uint32_t r = 1; r <= 3000; ++r) {
      char k[16];
      // r*7%2001 repeats once r passes 2001, giving duplicate keys, and each key is padded with
      // blanks to 9 bytes.
      std::snprintf(k, sizeof k, "%05u", r * 7 % 2001);  // duplicates, shared prefixes, padding
      std::string key(k);
      key.resize(9, ' ');
      ASSERT_TRUE(f->insertKey(0, key, r));
      ASSERT_TRUE(f->insertKey(1, key, r));
      want.emplace_back(key, r);
      // Every fifth insert removes an earlier entry from tag 1 only, so want stays the full
      // content of tag 0.
      if (r % 5 == 0) {
        ASSERT_TRUE(f->deleteKey(1, want[r / 2].first, want[r / 2].second));
      }
    }
  }
  // Sorting by key and then by record number gives the tag's order, duplicates included.
  std::sort(want.begin(), want.end());
  std::error_code ec;
  auto bytes = fs_.readAll(path_, ec);
  ASSERT_TRUE(bytes);
  // The first tag's header is the record number of the first directory entry in header order.
  auto f = reopen();
  const auto* b = reinterpret_cast<const uint8_t*>(bytes->data());
  uint32_t dirRoot = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  // The directory sorts by name, ALTRO before CODICE, and each entry's record number is the offset
  // of that tag's header.
  std::vector<Entry> dir = independentWalk(*bytes, 0, 10);
  ASSERT_EQ(dir.size(), 2u);
  EXPECT_EQ(dir[0].first, "ALTRO     ");
  EXPECT_EQ(dir[1].first, "CODICE    ");
  EXPECT_NE(dirRoot, 0u);
  std::vector<Entry> got = independentWalk(*bytes, dir[1].second, 9);
  EXPECT_EQ(got, want);
  // Tag 1, thinned by the deletes, is checked only by its count against keyCount.
  EXPECT_EQ(independentWalk(*bytes, dir[0].second, 9).size(), f->keyCount(1));
}

TEST_P(CdxFileTest, TwoOpenFilesSeeEachOthersChanges) {
  auto a = create();
  TagInfo t;
  t.name = "K";
  t.keyLength = 4;
  ASSERT_EQ(a->addTag(t), 0);
  for (uint32_t r = 1; r <= 2000; ++r) {
    char k[8];
    std::snprintf(k, sizeof k, "%04u", r);
    ASSERT_TRUE(a->insertKey(0, k, r));
  }
  auto b = reopen();
  ASSERT_EQ(b->tagCount(), 1);
  // The walk leaves b holding pages that a's changes below will make stale.
  EXPECT_EQ(walk(*b, 0).size(), 2000u);  // b now caches pages
  auto cb = b->cursor(0);
  ASSERT_TRUE(cb.seek("1000", false));

  ASSERT_TRUE(a->lockForWrite(false));
  // Memory files skip this check; on disk b cannot take the lock while a holds it.
  if (!memory()) {
    EXPECT_FALSE(b->lockForWrite(false));  // held by a
  }
  uint32_t counter = a->changeCounter();
  for (uint32_t r = 1; r <= 2000; r += 2) {
    char k[8];
    std::snprintf(k, sizeof k, "%04u", r);
    ASSERT_TRUE(a->deleteKey(0, k, r));
  }
  ASSERT_TRUE(a->insertKey(0, "1000", 9999));
  EXPECT_TRUE(a->unlock());
  EXPECT_GT(a->changeCounter(), counter);

  b->refresh();
  EXPECT_EQ(b->changeCounter(), a->changeCounter());
  // 1000 even keys plus the new "1000" with record 9999.
  EXPECT_EQ(b->keyCount(0), 1001u);
  std::vector<Entry> seen = walk(*b, 0);
  ASSERT_EQ(seen.size(), 1001u);
  EXPECT_EQ(seen.front(), (Entry{"0002", 2}));
  // The cursor kept before the change moves on from its old place.
  ASSERT_TRUE(cb.next());
  EXPECT_EQ(std::string(cb.key()), "1000");
  EXPECT_EQ(cb.recno(), 9999u);

  // b writes under the lock now; a refreshes and sees it; a tag added by b appears in a.
  ASSERT_TRUE(b->lockForWrite(true));
  ASSERT_TRUE(b->insertKey(0, "0001", 1));
  t.name = "NUOVO";
  ASSERT_EQ(b->addTag(t), 1);
  EXPECT_TRUE(b->unlock());
  a->refresh();
  EXPECT_EQ(a->keyCount(0), 1002u);
  EXPECT_EQ(a->tagCount(), 2);
  EXPECT_EQ(a->findTag("nuovo"), 1);
  EXPECT_FALSE(a->lastError());
  EXPECT_FALSE(b->lastError());
}

// Every look of a reader finds the writes of another open, from its first
// look, while it reads the file's header, to its many-th, once it looks
// through a mapping of it.
TEST_P(CdxFileTest, EveryLookSeesTheOtherOpensWrites) {
  // a locks, inserts and unlocks each time, and b must see each change after refresh.
  auto a = create();
  TagInfo t;
  t.name = "K";
  t.keyLength = 4;
  ASSERT_EQ(a->addTag(t), 0);
  auto b = reopen();
  for (uint32_t r = 1; r <= 100; ++r) {
    char k[8];
    std::snprintf(k, sizeof k, "%04u", r);
    ASSERT_TRUE(a->lockForWrite(true));
    ASSERT_TRUE(a->insertKey(0, k, r));
    ASSERT_TRUE(a->unlock());
    b->refresh();
    ASSERT_EQ(b->changeCounter(), a->changeCounter()) << r;
    ASSERT_EQ(b->keyCount(0), r) << r;
    // A second refresh with nothing new must leave b's view intact.
    b->refresh();  // nothing new: the pages held stay
    ASSERT_EQ(walk(*b, 0).back(), (Entry{k, r}));
  }
  EXPECT_FALSE(a->lastError());
  EXPECT_FALSE(b->lastError());
}

TEST_P(CdxFileTest, ReadOnlyOpenRefusesChanges) {
  {
    auto f = create();
    TagInfo t;
    t.name = "K";
    t.keyLength = 4;
    ASSERT_EQ(f->addTag(t), 0);
    ASSERT_TRUE(f->insertKey(0, "AAAA", 1));
  }
  auto f = reopen(true);
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->insertKey(0, "BBBB", 2));
  ASSERT_TRUE(f->lastError());
  // The refusal names the file and uses the read-only code; the lock is refused too, but the key
  // stays readable.
  EXPECT_EQ(f->lastError()->genCode, eg::kReadOnly);
  EXPECT_EQ(f->lastError()->fileName, path_);
  EXPECT_FALSE(f->lockForWrite(false));
  EXPECT_EQ(walk(*f, 0), (std::vector<Entry>{{"AAAA", 1}}));
}

TEST_P(CdxFileTest, MissingFileGivesOpenError) {
  Ref<ErrorObject> err;
  auto f = CdxFile::open(fs_, path_, false, err);
  EXPECT_FALSE(f);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->genCode, eg::kOpen);
  EXPECT_EQ(err->subCode, 1003);
  // Unlike a truncated file, a missing one carries the OS error ENOENT.
  EXPECT_EQ(err->osCode, ENOENT);
  EXPECT_EQ(err->fileName, path_);
}

// A new index is written beside its place and renamed over it: a writer
// stopped while writing it (the work file cut short, or its writes failing)
// leaves the previous index whole, never a file shorter than its header.
TEST_P(CdxFileTest, ReplacingAnIndexNeverLeavesItCutShort) {
  {
    auto f = create();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->addTag(sampleTags()[0]), 0);
    for (uint32_t r = 1; r <= 50; ++r) ASSERT_TRUE(f->insertKey(0, text("C" + std::to_string(r), 6), r));
  }
  // The work file is the path the new index is written to before it replaces the old one.
  const std::string work = CdxStore::creationPath(path_);
  auto oldIndexIsWhole = [&](const std::string& when) {
    auto f = reopen();
    ASSERT_TRUE(f) << when;
    ASSERT_EQ(f->tagCount(), 1) << when;
    EXPECT_EQ(f->keyCount(0), 50u) << when;
    EXPECT_EQ(f->probe(), CdxHealth::Sound) << when;
  };
  std::error_code ec;
  // What a writer stopped halfway leaves: part of a header in the work file.
  ASSERT_TRUE(fs_.writeAll(work, std::string(100, '\x01'), ec));
  oldIndexIsWhole("work file left behind");
  if (memory()) {
    // Memory files only: faults injected on the work file are a failed write, a full disk after
    // 100 bytes or just past the header, and a short write. Each makes create fail with kCreate
    // and removes the work file.
    const files::WriteFault faults[] = {{files::WriteFault::FailWrite, 0},
                                        {files::WriteFault::DiskFull, 100},
                                        {files::WriteFault::DiskFull, CdxStore::kHeaderSize + 10},
                                        {files::WriteFault::ShortWrite, 0}};
    for (const files::WriteFault& fault : faults) {
      const std::string when = std::to_string(fault.kind) + "/" + std::to_string(fault.afterBytes);
      ASSERT_TRUE(fs_.injectWriteFault(work, fault, ec)) << when;
      Ref<ErrorObject> err;
      EXPECT_FALSE(CdxFile::create(fs_, path_, err)) << when;
      ASSERT_TRUE(err) << when;
      EXPECT_EQ(err->genCode, eg::kCreate) << when;
      EXPECT_EQ(err->fileName, path_) << when;
      EXPECT_FALSE(fs_.exists(work)) << when;
      oldIndexIsWhole(when);
    }
  }
  // With nothing in the way the empty index takes the old one's place.
  ASSERT_TRUE(create());
  EXPECT_FALSE(fs_.exists(work));
  auto f = reopen();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->tagCount(), 0);
  EXPECT_EQ(f->probe(), CdxHealth::Sound);
}

TEST_P(CdxFileTest, MemoryTagsAreNotStored) {
  auto f = create();
  TagInfo t;
  t.name = "LUNGA";
  // A 400-byte key makes this a memory tag.
  t.keyLength = 400;
  int tag = f->addTag(t);
  ASSERT_EQ(tag, 0);
  EXPECT_TRUE(f->isMemoryTag(tag));
  t.name = "CORTA";
  t.keyLength = 10;
  // Page tags come first, so CORTA takes index 0 and LUNGA moves to 1.
  ASSERT_EQ(f->addTag(t), 0);  // page tags come before memory tags
  EXPECT_EQ(f->findTag("LUNGA"), 1);
  EXPECT_FALSE(f->isMemoryTag(0));
  std::string k(400, 'z');
  ASSERT_TRUE(f->insertKey(1, k, 5));
  auto c = f->cursor(1);
  // A 300-byte prefix of the 400-byte key finds it.
  ASSERT_TRUE(c.seek(std::string(300, 'z'), false));
  EXPECT_EQ(c.recno(), 5u);
  f.reset();
  f = reopen();
  // Only the page tag comes back after reopening.
  EXPECT_EQ(f->tagCount(), 1);
  EXPECT_EQ(f->findTag("LUNGA"), -1);
}

TEST_P(CdxFileTest, BuildRejectsUnsortedKeysAndLeavesTagEmpty) {
  auto f = create();
  TagInfo t;
  t.name = "K";
  t.keyLength = 4;
  ASSERT_EQ(f->addTag(t), 0);
  ASSERT_TRUE(f->insertKey(0, "OLD1", 1));
  // The third key goes back below the second, so the build must fail.
  std::vector<Entry> feed = {{"AAAA", 1}, {"BBBB", 2}, {"AAAA", 3}};
  size_t i = 0;
  EXPECT_FALSE(f->buildTag(0, [&](std::string& k, uint32_t& r) {
    if (i == feed.size()) return false;
    k = feed[i].first;
    r = feed[i++].second;
    return true;
  }));
  ASSERT_TRUE(f->lastError());
  // The failed build leaves the tag empty, dropping the old key too, yet the tag still takes new
  // keys.
  EXPECT_EQ(f->keyCount(0), 0u);
  ASSERT_TRUE(f->insertKey(0, "CCCC", 4));
  EXPECT_EQ(walk(*f, 0), (std::vector<Entry>{{"CCCC", 4}}));
}

TEST_P(CdxFileTest, LargeBulkBuildIsConsistent) {
  auto f = create();
  TagInfo t;
  t.name = "N";
  t.keyType = 'N';
  t.keyLength = 8;
  ASSERT_EQ(f->addTag(t), 0);
  uint32_t n = 0;
  ASSERT_TRUE(f->buildTag(0, [&](std::string& k, uint32_t& r) {
    if (n == 60000) return false;
    // n is read before it grows, so the keys are 0,0,0,1,1,1 and so on, and the number k belongs
    // to records 3k+1 to 3k+3.
    k = cdxNumberKey(n / 3);
    r = ++n;
    return true;
  }));
  EXPECT_EQ(f->keyCount(0), 60000u);
  std::vector<Entry> entries;
  std::string problem;
  ASSERT_TRUE(f->verifyTag(0, entries, problem)) << problem;
  ASSERT_EQ(entries.size(), 60000u);
  auto c = f->cursor(0);
  ASSERT_TRUE(c.seek(cdxNumberKey(12345), false, true));
  // With these arguments the seek lands on the last record of 12345, 37038. Key numbers equal
  // record numbers because records arrive in key order.
  EXPECT_EQ(c.recno(), 12345u * 3 + 3);
  EXPECT_EQ(c.keyNumber(), 12345u * 3 + 3);
  ASSERT_TRUE(c.gotoKeyNumber(59999));
  EXPECT_EQ(c.recno(), 59999u);
}

// A second process writes under the index lock while this one holds the file open.
TEST(CdxFileProcesses, ChildWritesParentRefreshes) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_cdxp_XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const std::string path = tmpl + "/mov01.cdx";
  files::FileSystem fs;
  Ref<ErrorObject> err;
  auto parent = CdxFile::create(fs, path, err);
  ASSERT_TRUE(parent);
  TagInfo t;
  t.name = "K";
  t.keyLength = 6;
  ASSERT_EQ(parent->addTag(t), 0);
  ASSERT_TRUE(parent->insertKey(0, "000000", 1));
  EXPECT_EQ(parent->keyCount(0), 1u);
  int locked[2], go[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    files::FileSystem childFs;
    Ref<ErrorObject> childErr;
    // The child opens the index through its own FileSystem and reports through two pipes: "locked"
    // once it holds the lock, "go" to start writing.
    auto child = CdxFile::open(childFs, path, false, childErr);
    char byte = 0;
    bool ok = child && child->lockForWrite(true);
    if (::write(locked[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(3);
    // Adds keys 100002 to 101500 for records 2 to 1500 under the lock.
    for (uint32_t r = 2; ok && r <= 1500; ++r) ok = child->insertKey(0, std::to_string(100000 + r), r);
    if (child) {
      EXPECT_TRUE(child->unlock());
    }
    ::_exit(ok ? 0 : 2);
  }
  ::close(locked[1]);  // a child that dies early ends the read below
  ::close(go[0]);
  char byte = 0;
  ASSERT_EQ(::read(locked[0], &byte, 1), 1);
  // The lock is checked while the child is known to hold it and before it is told to go on.
  EXPECT_FALSE(parent->lockForWrite(false));  // the child holds it
  ASSERT_EQ(::write(go[1], &byte, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  parent->refresh();
  // After the child exits, refresh must show its 1499 keys plus the parent's one, with "101500"
  // last.
  EXPECT_EQ(parent->keyCount(0), 1500u);
  auto c = parent->cursor(0);
  ASSERT_TRUE(c.last());
  EXPECT_EQ(std::string(c.key()), "101500");
  ASSERT_TRUE(parent->lockForWrite(false));
  EXPECT_TRUE(parent->unlock());
  ::close(locked[0]);
  ::close(go[1]);
  parent.reset();
  std::filesystem::remove_all(tmpl);
}

// Every TEST_P runs twice, named "disk" and "mem".
INSTANTIATE_TEST_SUITE_P(Storage, CdxFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "mem" : "disk"; });

}  // namespace
}  // namespace kob::dbf
