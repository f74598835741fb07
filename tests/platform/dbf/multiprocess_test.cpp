// Several real processes on one table: appends and updates under record and
// append locks lose nothing and keep every tag sound; exclusive and shared
// opens exclude each other; a writer killed in the middle of appends leaves a
// table that opens with its earlier records intact.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "dbf_fixture.h"
#include "platform/dbf/table_error.h"
#include "worker_process.h"

namespace kob::dbf {
namespace {

using testing::Worker;

class MultiProcessTest : public testing::DbfTest {
 protected:
  std::string makeTable(const std::string& name) {
    std::string path = tmp.file(name + ".dbf");
    EXPECT_TRUE(areas().create(path, {{"NAME", 'C', 20, 0}, {"COUNTER", 'N', 8, 0}, {"OWNER", 'N', 3, 0},
                                      {"NOTE", 'M', 10, 0}}));
    WorkArea* wa = areas().use(path, "", true, false);
    for (int i = 0; i < 20; ++i) {
      wa->append(true);
      wa->put(0, Value::text("seed" + std::to_string(i)));
      wa->put(1, Value::number(0));
    }
    int n = 0;
    for (auto [key, cond] : {std::pair{"name", ""}, {"counter", "counter > 2"}, {"owner", ""}}) {
      IndexRequest s;
      s.tag = "T" + std::to_string(++n);
      s.key = key;
      s.forCond = cond;
      EXPECT_TRUE(wa->createIndex(s));
    }
    areas().closeAll();
    return path;
  }
};

TEST_F(MultiProcessTest, FourWritersLoseNothing) {
  std::string path = makeTable("shared");
  std::vector<std::unique_ptr<Worker>> workers;
  for (int i = 1; i <= 4; ++i)
    workers.push_back(std::make_unique<Worker>(std::vector<std::string>{"stress", path, "1500", std::to_string(i)}));
  long appends = 0, increments = 0;
  for (auto& w : workers) {
    ASSERT_TRUE(w->started());
    ASSERT_TRUE(w->wait(std::chrono::seconds(60))) << "worker did not end";
    ASSERT_EQ(w->exitCode(), 0) << w->drain(0);
    long a = 0, n = 0;
    ASSERT_EQ(std::sscanf(w->drain(0).c_str(), "appends %ld increments %ld", &a, &n), 2) << w->drain(0);
    appends += a;
    increments += n;
  }
  std::printf("4 processes: %ld appends, %ld increments\n", appends, increments);
  EXPECT_GE(appends, 20);
  EXPECT_GE(increments, 20);
  WorkArea* wa = areas().use(path, "", true, false);
  ASSERT_TRUE(wa);
  EXPECT_EQ(wa->table().recCount(), 20u + static_cast<uint32_t>(appends));
  double sum = 0;
  wa->setOrder(0);
  for (wa->goTop(); !wa->eof(); wa->skip(1)) sum += wa->get(1).asNumber();
  EXPECT_EQ(static_cast<long>(sum), increments);
  EXPECT_EQ(wa->verify(), std::vector<std::string>{});
  EXPECT_EQ(wa->orderCount(), 3);
}

TEST_F(MultiProcessTest, ExclusiveOpenElsewhereIsASharingViolation) {
  std::string path = makeTable("excl");
  {
    Worker holder({"exclusive", path, "10000"});
    ASSERT_TRUE(holder.waitFor("open", std::chrono::seconds(20)));
    auto e = testing::caught([&] { areas().use(path, "", false, false); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->genCode, eg::kOpen);
    EXPECT_EQ(e->subCode, sub::kTableOpen);
    EXPECT_EQ(e->osCode, 32);
    EXPECT_TRUE(areas().netErr());
  }
  // The other way round: we hold it shared, the other process asks for it exclusively.
  ASSERT_TRUE(areas().use(path, "", false, false));
  Worker asker({"exclusive", path, "0"});
  ASSERT_TRUE(asker.wait(std::chrono::seconds(20)));
  EXPECT_NE(asker.exitCode(), 0);
  EXPECT_NE(asker.drain(0).find("error"), std::string::npos);
  Worker sharer({"shared", path});
  ASSERT_TRUE(sharer.wait(std::chrono::seconds(20)));
  EXPECT_EQ(sharer.drain(0), "ok\n");
}

TEST_F(MultiProcessTest, KilledWriterLeavesAReadableTable) {
  std::string path = makeTable("killed");
  {
    Worker w({"appender", path});
    ASSERT_TRUE(w.waitFor("\n300\n", std::chrono::seconds(60)));
    w.kill(SIGKILL);
    ASSERT_TRUE(w.wait(std::chrono::seconds(10)));
  }
  WorkArea* wa = areas().use(path, "", true, false);
  ASSERT_TRUE(wa);
  uint32_t count = wa->table().recCount();
  ASSERT_GE(count, 320u);
  for (uint32_t r = 21; r <= 320; ++r) {
    wa->goTo(r);
    ASSERT_DOUBLE_EQ(wa->get(1).asNumber(), r - 20.0) << r;
    ASSERT_EQ(wa->get(0).asText(), ("R" + std::to_string(r - 20)).append(20 - std::to_string(r - 20).size() - 1, ' '));
  }
  // No rebuild is forced: the indexes are either in step with the records or
  // known not to be (the killed writer's mark), and then no write goes in.
  if (wa->table().indexState() == IndexState::Sound) {
    EXPECT_EQ(wa->orderCount(), 3);
    EXPECT_EQ(wa->verify(), std::vector<std::string>{});
  } else {
    EXPECT_EQ(wa->orderCount(), 0);
    auto e = testing::caught([&] { wa->append(true); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->subCode, sub::kIndexStale);
  }
}

}  // namespace
}  // namespace kob::dbf
