// Tests of the index page store: the bounded node cache, the free-page list and
// page pointer checks.
#include "platform/dbf/cdx_pager.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace kob::dbf
