// Table::recordRun: the bytes of consecutive records as they lie in memory,
// block by block, bounded by the last record asked for and by the count; the
// current record's pending change written first and the record pointer left
// where it was; records an exclusive open still holds back met too; a record
// the file no longer holds raises the error a move to it raises.
#include <filesystem>
#include <string>
#include <string_view>

#include "dbf_fixture.h"
#include "platform/dbf/record_cache.h"

namespace kob::dbf {
namespace {

class RecordRunTest : public testing::DbfTest {
 protected:
  static constexpr uint32_t kRows = 700;
  // A table of kRows wide records (NAME "R<n>"), written out and opened
  // again as asked.
  WorkArea* makeTable(bool exclusive) {
    const std::string path = tmp.file("runs.dbf");
    EXPECT_TRUE(areas().create(path, {{"NAME", 'C', 250, 0}, {"N", 'N', 6, 0}}));
    WorkArea* wa = areas().use(path, "", true, false);
    for (uint32_t r = 1; r <= kRows; ++r) {
      EXPECT_TRUE(wa->append(false));
      wa->put(0, Value::text("R" + std::to_string(r)));
      wa->put(1, Value::number(r));
    }
    areas().closeAll();
    return areas().use(path, "", exclusive, false);
  }
  // Every record's bytes read by moving to it.
  static std::string byMoving(WorkArea& wa) {
    std::string all;
    for (uint32_t r = 1; r <= wa.table().recCount(); ++r) {
      wa.goTo(r);
      all += wa.table().recordBytes();
    }
    return all;
  }
};

TEST_F(RecordRunTest, RunsCoverTheRecordsBlockByBlockUpToTheLastAsked) {
  for (bool exclusive : {false, true}) {
    SCOPED_TRACE(exclusive ? "exclusive" : "shared");
    WorkArea* wa = makeTable(exclusive);
    ASSERT_TRUE(wa);
    const size_t length = wa->table().layout().recordLength();
    const size_t perBlock = RecordCache::kBlockBytes / length;
    struct Case {
      uint32_t first, last;
    };
    for (const Case c : {Case{1, kRows}, Case{2, 300}, Case{kRows, kRows}, Case{250, kRows + 50}}) {
      SCOPED_TRACE(std::to_string(c.first) + " to " + std::to_string(c.last));
      wa->goTo(7);
      std::string all;
      int runs = 0;
      for (uint32_t n = c.first;;) {
        std::string_view run;
        ASSERT_TRUE(wa->recordRun(n, c.last, run));
        if (run.empty()) break;
        ++runs;
        ASSERT_EQ(run.size() % length, 0u);
        // A run stays inside one block of the cache.
        EXPECT_EQ((n - 1) / perBlock, (n - 1 + run.size() / length - 1) / perBlock);
        all += run;
        n += static_cast<uint32_t>(run.size() / length);
      }
      const uint32_t last = std::min(c.last, kRows);
      EXPECT_EQ(all.size(), (last - c.first + 1) * length);
      EXPECT_LE(runs, static_cast<int>((last - c.first) / perBlock + 2));
      EXPECT_EQ(wa->recno(), 7u);
      EXPECT_EQ(all, byMoving(*wa).substr((c.first - 1) * length, all.size()));
    }
    std::string_view none;
    EXPECT_TRUE(wa->recordRun(0, kRows, none));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(wa->recordRun(kRows + 1, kRows + 5, none));
    EXPECT_TRUE(none.empty());
    areas().closeAll();
  }
}

TEST_F(RecordRunTest, ThePendingChangeIsWrittenFirstAndHeldRecordsAreMet) {
  WorkArea* wa = makeTable(true);
  ASSERT_TRUE(wa);
  const size_t length = wa->table().layout().recordLength();
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(wa->append(false));
    wa->put(0, Value::text("HELD" + std::to_string(i)));
  }
  wa->goTo(5);
  wa->put(0, Value::text("CHANGED"));
  std::string all;
  for (uint32_t n = 1;;) {
    std::string_view run;
    ASSERT_TRUE(wa->recordRun(n, kRows + 3, run));
    if (run.empty()) break;
    all += run;
    n += static_cast<uint32_t>(run.size() / length);
  }
  EXPECT_FALSE(wa->table().dirty());
  EXPECT_EQ(wa->recno(), 5u);
  ASSERT_EQ(all.size(), (kRows + 3) * length);
  EXPECT_EQ(all.substr(4 * length + 1, 8), "CHANGED ");
  EXPECT_EQ(all.substr((kRows + 2) * length + 1, 6), "HELD3 ");
  EXPECT_EQ(all, byMoving(*wa));
}

// The file cut short behind the table's back: the records of the block
// already read are met, the next block's raise the read error of a move.
TEST_F(RecordRunTest, ARecordTheFileNoLongerHoldsRaisesTheErrorOfAMove) {
  WorkArea* wa = makeTable(false);
  ASSERT_TRUE(wa);
  const DbfLayout& layout = wa->table().layout();
  const uint32_t perBlock = static_cast<uint32_t>(RecordCache::kBlockBytes / layout.recordLength());
  std::string_view run;
  ASSERT_TRUE(wa->recordRun(1, kRows, run));  // the first block cached
  std::filesystem::resize_file(tmp.file("runs.dbf"), layout.headerLength() + 100 * layout.recordLength());
  ASSERT_TRUE(wa->recordRun(1, kRows, run));
  EXPECT_EQ(run.size(), perBlock * layout.recordLength());
  const Ref<ErrorObject> byRun = testing::caught([&] { (void)wa->recordRun(perBlock + 1, kRows, run); });
  const Ref<ErrorObject> byMove = testing::caught([&] { wa->goTo(perBlock + 1); });
  ASSERT_TRUE(byRun);
  ASSERT_TRUE(byMove);
  EXPECT_EQ(byRun->summary(), byMove->summary());
  EXPECT_EQ(byRun->genCode, byMove->genCode);
  EXPECT_EQ(byRun->subCode, byMove->subCode);
}

}  // namespace
}  // namespace kob::dbf
