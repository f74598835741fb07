// Tests of the index page store: the bounded node cache, the free-page list and
// page pointer checks.
#include "platform/dbf/cdx_pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbf_fixture.h"

namespace kob::dbf {
namespace {

class CdxPagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code ec;
    files::File f = fs_.open("mem:pager.cdx", files::kReadWrite | files::kCreate, ec);
    ASSERT_TRUE(f.isOpen());
    std::string header(1024, '\0');
    ASSERT_EQ(f.writeAt(0, header.data(), header.size(), ec), header.size());
    pager_ = std::make_unique<CdxPager>(std::move(f), false);
  }
  static CdxNode leaf(uint32_t recno) {
    CdxNode n;
    n.keyLength = 4;
    n.insert(0, "KEY1", recno);
    return n;
  }
  files::FileSystem fs_;
  std::unique_ptr<CdxPager> pager_;
};

TEST_F(CdxPagerTest, CacheStaysWithinItsLimit) {
  EXPECT_EQ(pager_->cacheLimit(), CdxPager::kDefaultLimit);
  std::vector<uint32_t> pages;
  for (uint32_t i = 0; i < 40; ++i) {
    pages.push_back(pager_->allocate());
    pager_->put(pages.back(), leaf(i + 1), ' ');
  }
  pager_->setCacheLimit(8);
  EXPECT_LE(pager_->cached(), 8u);
  for (int round = 0; round < 3; ++round) {
    for (uint32_t i = 0; i < pages.size(); ++i) {
      auto n = pager_->node(pages[i], 4, ' ');
      ASSERT_EQ(n->count(), 1u);
      EXPECT_EQ(n->recnos[0], i + 1);  // evicted pages come back from the file intact
      EXPECT_LE(pager_->cached(), 8u);
    }
  }
  pager_->setCacheLimit(0);
  EXPECT_EQ(pager_->cached(), 0u);
  EXPECT_EQ(pager_->node(pages[3], 4, ' ')->recnos[0], 4u);
}

TEST_F(CdxPagerTest, FreedPagesAreReusedLastInFirstOut) {
  uint32_t a = pager_->allocate(), b = pager_->allocate(), c = pager_->allocate();
  EXPECT_EQ(a, 1024u);
  EXPECT_EQ(b, 1536u);
  EXPECT_EQ(c, 2048u);
  pager_->release(a);
  pager_->release(c);
  EXPECT_EQ(pager_->allocate(), c);
  EXPECT_EQ(pager_->allocate(), a);
  EXPECT_EQ(pager_->allocate(), 2560u);  // list empty: the file grows
}

TEST_F(CdxPagerTest, DamagedFreeListIsDropped) {
  uint32_t a = pager_->allocate();
  pager_->release(a);
  uint8_t bad[4] = {0x33, 0x01, 0, 0};  // not on a page boundary
  pager_->write(4, bad, 4);
  uint32_t p = pager_->allocate();
  EXPECT_EQ(p, 1536u);
  EXPECT_EQ(pager_->allocate(), 2048u);  // the damaged list is gone for good
}

TEST_F(CdxPagerTest, PagePointersAreChecked) {
  uint32_t a = pager_->allocate();
  pager_->put(a, leaf(1), ' ');
  for (uint32_t bad : {0u, 512u, 1000u, a + 512, 0xFFFFFFFFu, 0x7FFFFE00u}) {
    EXPECT_THROW(pager_->node(bad, 4, ' '), CdxFault) << bad;
    EXPECT_THROW(pager_->head(bad), CdxFault) << bad;
  }
}

// While writes are held, the pager reads its own changes back, the file keeps
// its old bytes and length, and the flush writes exactly what was held; a cut
// of the file drops the held pages past it.
TEST_F(CdxPagerTest, HeldWritesReachTheFileAtTheFlush) {
  auto onDisk = [&](uint64_t offset, size_t n) {
    std::error_code ec;
    files::File f = fs_.open("mem:pager.cdx", files::kRead, ec);
    std::string bytes(n, '?');
    bytes.resize(f.readAt(offset, bytes.data(), n, ec));
    EXPECT_FALSE(ec);
    return bytes;
  };
  pager_->holdWrites(true);
  const uint8_t counter[4] = {7, 0, 0, 0};
  pager_->write(8, counter, 4);
  uint32_t a = pager_->allocate(), b = pager_->allocate();
  pager_->put(a, leaf(11), ' ');
  pager_->put(b, leaf(12), ' ');
  pager_->dropCache();  // the nodes must come from the held pages
  EXPECT_EQ(pager_->node(a, 4, ' ')->recnos[0], 11u);
  EXPECT_EQ(pager_->node(b, 4, ' ')->recnos[0], 12u);
  uint8_t back[4] = {};
  pager_->read(8, back, 4);
  EXPECT_EQ(back[0], 7);
  EXPECT_EQ(onDisk(8, 1), std::string(1, '\0'));
  EXPECT_EQ(onDisk(a, 1), "");  // the file has not grown yet
  EXPECT_EQ(pager_->held(), 3u);

  pager_->holdWrites(false);
  EXPECT_EQ(pager_->held(), 0u);
  EXPECT_EQ(onDisk(8, 1), std::string(1, '\7'));
  std::error_code ec;
  CdxPager reread(fs_.open("mem:pager.cdx", files::kRead, ec), true);
  EXPECT_EQ(reread.node(a, 4, ' ')->recnos[0], 11u);
  EXPECT_EQ(reread.node(b, 4, ' ')->recnos[0], 12u);

  pager_->holdWrites(true);
  uint32_t c = pager_->allocate();
  pager_->put(c, leaf(13), ' ');
  ASSERT_TRUE(pager_->truncate(c, ec));
  EXPECT_EQ(pager_->held(), 0u);
  EXPECT_EQ(pager_->size(), c);
  pager_->holdWrites(false);
  EXPECT_EQ(onDisk(c, 1), "");
}

// A node changed in place stays with the pager until its page is written:
// while writes are held its raw bytes and its head read back as changed, a
// flush inside the change writes it and keeps it changeable, and the flush
// after the change hands it to the cache. Outside held writes the change's
// end writes it.
TEST_F(CdxPagerTest, NodesChangedInPlaceAreWrittenOnce) {
  auto reread = [&](uint32_t page) {
    std::error_code ec;
    CdxPager other(fs_.open("mem:pager.cdx", files::kRead, ec), true);
    return other.node(page, 4, ' ')->recnos;
  };
  uint32_t a = pager_->allocate();
  pager_->put(a, leaf(1), ' ');
  pager_->holdWrites(true);
  {
    CdxPager::Change change(*pager_);
    pager_->edit(a, 4, ' ').insert(1, "KEY2", 2);
    EXPECT_EQ(pager_->edited(), 1u);
    EXPECT_EQ(pager_->head(a).count, 2);
    uint8_t raw[kCdxPageSize];
    pager_->read(a, raw, sizeof raw);
    EXPECT_EQ(raw[2], 2);  // the key count as encoded now
    pager_->flush();
    EXPECT_EQ(reread(a), (std::vector<uint32_t>{1, 2}));
    pager_->edit(a, 4, ' ').insert(2, "KEY3", 3);
    EXPECT_EQ(pager_->edited(), 1u);
    change.end();
  }
  EXPECT_EQ(reread(a), (std::vector<uint32_t>{1, 2}));
  pager_->holdWrites(false);
  EXPECT_EQ(pager_->edited(), 0u);
  EXPECT_EQ(reread(a), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(pager_->node(a, 4, ' ')->recnos, (std::vector<uint32_t>{1, 2, 3}));
  {
    CdxPager::Change change(*pager_);
    pager_->edit(a, 4, ' ').erase(0);
    change.end();
  }
  EXPECT_EQ(pager_->edited(), 0u);
  EXPECT_EQ(reread(a), (std::vector<uint32_t>{2, 3}));
}

// The held set is bounded: past its limit the pages go to the file.
TEST_F(CdxPagerTest, HeldPagesStayWithinTheirLimit) {
  pager_->holdWrites(true);
  uint32_t last = 0;
  for (size_t i = 0; i < CdxPager::kHeldLimit + 10; ++i) {
    last = pager_->allocate();
    pager_->put(last, leaf(static_cast<uint32_t>(i + 1)), ' ');
    ASSERT_LE(pager_->held(), CdxPager::kHeldLimit);
  }
  pager_->holdWrites(false);
  pager_->dropCache();
  EXPECT_EQ(pager_->node(last, 4, ' ')->recnos[0], CdxPager::kHeldLimit + 10);
}

// A page written whole while writes are held replaces what the file had
// without reading it first: a file open for writing only takes it, and the
// page reaches the file at the flush. A part of a page still starts from the
// file's bytes (here refused: the file cannot be read).
TEST(CdxPagerHeld, WholePageIsNotReadBeforeItIsReplaced) {
  testing::TempFolder tmp;
  const std::string path = tmp.file("held.cdx");
  files::FileSystem fs;
  std::error_code ec;
  {
    files::File f = fs.open(path, files::kReadWrite | files::kCreate, ec);
    const std::string old(2048, 'o');
    ASSERT_EQ(f.writeAt(0, old.data(), old.size(), ec), old.size());
  }
  CdxPager pager(fs.open(path, files::kWrite, ec), false);
  ASSERT_FALSE(ec);
  pager.holdWrites(true);
  const std::string page(kCdxPageSize, 'n');
  EXPECT_NO_THROW(pager.write(1024, page.data(), page.size()));
  EXPECT_EQ(pager.held(), 1u);
  EXPECT_THROW(pager.write(1536 + 8, "pp", 2), CdxFault);
  EXPECT_NO_THROW(pager.holdWrites(false));
  const std::optional<std::string> after = fs.readAll(path, ec);
  ASSERT_TRUE(after);
  EXPECT_EQ(*after, std::string(1024, 'o') + page + std::string(512, 'o'));
}

}  // namespace
}  // namespace kob::dbf
