// Two runtimes on one folder (each with its own files, as two workstations):
// each sees the other's appends, record changes, index entries and memos.
#include "dbf_fixture.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {
namespace {

class TwoOpensTest : public testing::DbfTest {
 protected:
  TwoOpensTest() {
    registerLanguageFunctions(other);
    registerTableFunctions(other);
    other.settings().memoBlockSize = 1024;
  }
  WorkAreas& otherAreas() { return other.service<WorkAreas>(); }
  Runtime other;
};

TEST_F(TwoOpensTest, EachSeesTheOthersWork) {
  std::string path = tmp.file("both.dbf");
  ASSERT_TRUE(areas().create(path, {{"CODE", 'C', 6, 0}, {"N", 'N', 6, 0}, {"NOTE", 'M', 10, 0}}));
  {
    WorkArea* wa = areas().use(path, "", true, false);
    IndexRequest s;
    s.key = "code";
    ASSERT_TRUE(wa->createIndex(s));
    areas().closeAll();
  }
  // The other workstation's program defines the same index.
  otherAreas().defineIndex(Table::indexPath(path), {{"BOTH1", "code", "", false, false}});
  WorkArea* a = areas().use(path, "", false, false);
  WorkArea* b = otherAreas().use(path, "", false, false);
  ASSERT_TRUE(a && b);
  a->setOrder(1);
  b->setOrder(1);
  std::vector<std::string> memos;
  for (int i = 0; i < 10; ++i) {
    WorkArea* w = i % 2 ? b : a;
    ASSERT_TRUE(w->append(true));
    w->put(0, Value::text("K" + std::to_string(i)));
    w->put(1, Value::number(i));
    memos.push_back(std::string(1500 + 100 * static_cast<size_t>(i), static_cast<char>('a' + i)));
    w->put(2, Value::text(memos.back()));
    w->unlock(0);
  }
  EXPECT_EQ(a->table().recCount(), 10u);
  EXPECT_EQ(b->table().recCount(), 10u);
  for (int i = 0; i < 10; ++i) {
    for (WorkArea* w : {a, b}) {
      ASSERT_TRUE(w->seek(Value::text("K" + std::to_string(i)), false, false)) << i;
      EXPECT_DOUBLE_EQ(w->get(1).asNumber(), i);
      EXPECT_EQ(w->get(2).asText(), memos[static_cast<size_t>(i)]);
    }
  }
  // A change of key by one is found by the other; the old key is gone.
  ASSERT_TRUE(b->seek(Value::text("K3"), false, false));
  ASSERT_TRUE(b->lockRecord(b->recno(), true));
  b->put(0, Value::text("Z3"));
  b->unlock(0);
  EXPECT_FALSE(a->seek(Value::text("K3"), false, false));
  ASSERT_TRUE(a->seek(Value::text("Z3"), false, false));
  EXPECT_DOUBLE_EQ(a->get(1).asNumber(), 3);
  // A record held by one cannot be locked by the other until released.
  ASSERT_TRUE(a->lockRecord(a->recno(), true));
  EXPECT_FALSE(b->lockRecord(a->recno(), true));
  a->unlock(0);
  EXPECT_TRUE(b->lockRecord(a->recno(), true));
  b->unlock(0);
  EXPECT_TRUE(a->verify().empty());
  EXPECT_TRUE(b->verify().empty());
}

TEST_F(TwoOpensTest, ClosingWritesPendingKeys) {
  std::string path = tmp.file("pending.dbf");
  ASSERT_TRUE(areas().create(path, {{"CODE", 'C', 6, 0}}));
  WorkArea* wa = areas().use(path, "", true, false);
  IndexRequest s;
  s.key = "code";
  ASSERT_TRUE(wa->createIndex(s));
  ASSERT_TRUE(wa->append(true));
  wa->put(0, Value::text("LAST"));
  areas().closeAll();
  wa = areas().use(path, "", true, false);
  wa->setOrder(1);
  EXPECT_TRUE(wa->seek(Value::text("LAST"), false, false));
  EXPECT_TRUE(wa->verify().empty());
}

TEST_F(TwoOpensTest, MemoryTablesNeedNoLocks) {
  ASSERT_TRUE(areas().create("mem:temp", {{"CODE", 'C', 6, 0}}));
  WorkArea* a = areas().use("mem:temp", "A", false, false);
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->append(true));
  a->put(0, Value::text("x"));
  a->unlock(0);
  a->goTop();
  EXPECT_TRUE(a->lockRecord(1, true));
  EXPECT_TRUE(a->lockFile());
  EXPECT_EQ(a->get(0).asText(), "x     ");
}

}  // namespace
}  // namespace kob::dbf
