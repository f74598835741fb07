// The journal beside an index file: what an update wrote reads back whole; a
// record cut short (a stop in the middle of its write) or of an older update
// is not taken for the update's.
#include "platform/dbf/cdx_journal.h"

#include <gtest/gtest.h>

#include "platform/dbf/table_intent.h"

namespace kob::dbf {
namespace {

class CdxJournalTest : public ::testing::Test {
 protected:
  // Raw bytes of the journal kept for kIndex, or an empty string when it cannot be read.
  std::string bytes() {
    std::error_code ec;
    return fs.readAll(CdxJournal::pathFor(kIndex), ec).value_or("");
  }
  // Overwrites the journal with the given bytes, to simulate a damaged file.
  void keep(const std::string& b) {
    std::error_code ec;
    ASSERT_TRUE(fs.writeAll(CdxJournal::pathFor(kIndex), b, ec));
  }
  static constexpr const char* kIndex = "mem:j.cdx";
  files::FileSystem fs;
};

// Reading through a fresh CdxJournal means the content comes from the stored bytes and not from
// the writer's state.
TEST_F(CdxJournalTest, StartAndPagesReadBack) {
  CdxJournal j(fs, kIndex);
  j.start(CdxJournal::Kind::Record, "intent");
  // Each addPages call makes one page record; its bool marks whether that record is the update's
  // last.
  j.addPages({{512, std::string(512, 'a')}, {4096, std::string(1536, 'b')}}, false);
  j.addPages({{0, std::string(100, 'c')}}, true);
  CdxJournal::Content c = CdxJournal(fs, kIndex).read();
  ASSERT_TRUE(c.started);
  EXPECT_EQ(c.kind, CdxJournal::Kind::Record);
  EXPECT_EQ(c.intent, "intent");
  ASSERT_EQ(c.pages.size(), 2u);
  EXPECT_FALSE(c.pages[0].last);
  // The second write of the first record keeps both its offset, 4096, and its 1536 bytes.
  EXPECT_EQ(c.pages[0].writes[1], (std::pair<uint64_t, std::string>{4096, std::string(1536, 'b')}));
  EXPECT_TRUE(c.pages[1].last);
}

TEST_F(CdxJournalTest, ARecordCutShortIsLeftOut) {
  CdxJournal j(fs, kIndex);
  j.start(CdxJournal::Kind::Record, "intent");
  j.addPages({{512, std::string(512, 'a')}}, true);
  const std::string whole = bytes();
  // Dropping one byte cuts the page record short, while the start record before it stays whole.
  keep(whole.substr(0, whole.size() - 1));
  CdxJournal::Content c = CdxJournal(fs, kIndex).read();
  EXPECT_TRUE(c.started);
  EXPECT_TRUE(c.pages.empty());
  std::string torn = whole;
  // A single changed bit in the start record makes the whole journal read as not started.
  torn[10] ^= 1;  // inside the start record
  keep(torn);
  EXPECT_FALSE(CdxJournal(fs, kIndex).read().started);
}

TEST_F(CdxJournalTest, PagesOfAnEarlierUpdateDoNotCount) {
  CdxJournal j(fs, kIndex);
  // The first start record is longer than the second, and its page record follows it.
  j.start(CdxJournal::Kind::Record, "first update, with a long intent");
  j.addPages({{512, std::string(512, 'a')}}, true);
  // After a new start the earlier update's page record must not be read as part of this update.
  j.start(CdxJournal::Kind::Bulk, "");
  CdxJournal::Content c = CdxJournal(fs, kIndex).read();
  ASSERT_TRUE(c.started);
  EXPECT_EQ(c.kind, CdxJournal::Kind::Bulk);
  EXPECT_TRUE(c.pages.empty());
}

TEST(RecordIntent, EncodesAndDecodes) {
  // The second key carries eight zero bytes, to check that embedded zeros survive encoding.
  RecordIntent in{42, {{"T1", true, "old", true, "new"}, {"T2", false, "", true, std::string(8, '\0')}}};
  RecordIntent out;
  ASSERT_TRUE(decodeIntent(encodeIntent(in), out));
  EXPECT_EQ(out.recno, 42u);
  ASSERT_EQ(out.keys.size(), 2u);
  EXPECT_EQ(out.keys[0].oldKey, "old");
  EXPECT_FALSE(out.keys[1].remove);
  EXPECT_EQ(out.keys[1].newKey, std::string(8, '\0'));
  // Dropping the last byte of the encoding must make decoding fail.
  std::string cut = encodeIntent(in);
  cut.pop_back();
  EXPECT_FALSE(decodeIntent(cut, out));
}

}  // namespace
}  // namespace kob::dbf
