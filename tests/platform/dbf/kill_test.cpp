// Writers stopped in the middle of an update, as a power cut or a kill stops
// them: the next process that takes the index's write lock repairs what they
// left while the others wait for the lock as for any writer; a record and its
// memo never come apart; a failed write during a repair is reported and
// leaves the table repairable. The engine's verify, python3-dbfread and a tag
// reader of the test's own agree afterwards.
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "dbf_fixture.h"
#include "kill_check.h"
#include "platform/dbf/table_error.h"
#include "tests/support/outside_tools.h"
#include "worker_process.h"

namespace kob::dbf {
namespace {

using testing::Worker;
using Clock = std::chrono::steady_clock;

int envOr(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// A table of the kill tests with `records` records at counter 0 and its
// three tags; the program's definitions of the tags are given.
void makeKillTable(WorkAreas& areas, const std::string& path, uint32_t records) {
  EXPECT_TRUE(areas.create(path, {{"NAME", 'C', 20, 0}, {"COUNTER", 'N', 8, 0}, {"OWNER", 'N', 3, 0},
                                  {"NOTE", 'M', 10, 0}}));
  WorkArea* wa = areas.use(path, "", true, false);
  for (uint32_t r = 1; r <= records; ++r) {
    wa->append(true);
    writeKillRecord(*wa, KillRecord{r, 0, 0});
  }
  for (const TagDefinition& d : killTagDefinitions()) {
    IndexRequest s;
    s.tag = d.name;
    s.key = d.key;
    s.forCond = d.forCond;
    EXPECT_TRUE(wa->createIndex(s));
  }
  areas.closeAll();
  areas.defineIndex(Table::indexPath(Table::tablePath(path)), killTagDefinitions());
}

class KillTest : public testing::DbfTest {
 protected:
  std::string makeTable(const std::string& name, uint32_t records) {
    std::string path = tmp.file(name + ".dbf");
    makeKillTable(areas(), path, records);
    return path;
  }

  // The three readers agree and every record is in step with its memo.
  std::map<uint32_t, testing::KillRow> checkTable(const std::string& path) {
    std::vector<std::string> problems;
    auto rows = testing::engineRows(areas(), path, problems);
    testing::checkRowsInStep(rows, problems);
    // The independent reader may be missing only on a developer's quick run:
    // CI and the long run of scripts/killtest need it.
    const std::string python = kob::testing::findPythonWith("dbfread");
    if (!python.empty() || kob::testing::inCi() || std::getenv("KOB_KILLTEST_SECONDS")) {
      EXPECT_FALSE(python.empty()) << "python3 with dbfread is not on PATH";
      auto read = testing::dbfreadRows(python, path, problems);
      if (read.size() != rows.size()) problems.push_back("dbfread reads " + std::to_string(read.size()) + " records");
      for (const auto& [recno, row] : rows) {
        const auto it = read.find(recno);
        if (it == read.end() || it->second.counter != row.counter || it->second.owner != row.owner ||
            it->second.memo != row.memo)
          problems.push_back("dbfread differs on record " + std::to_string(recno));
      }
      testing::checkTagsIndependently(python, path, read, problems);
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
    return rows;
  }

  uint8_t marker(const std::string& path) {
    std::ifstream in(Table::indexPath(Table::tablePath(path)), std::ios::binary);
    in.seekg(16);
    return static_cast<uint8_t>(in.get());
  }
};

// ---- a kill at each step of an update ----

struct StepCase {
  const char* step;
  bool recordWritten;  // the record reached the file before the stop
  bool marked;         // the index file is left marked
};

class KillAtStep : public KillTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(KillAtStep, TheNextWriterRepairsJustThatUpdate) {
  const StepCase c = GetParam();
  const std::string path = makeTable("steps", 30);
  // This process holds index pages read before the stop.
  WorkArea* mine = areas().use(path, "", false, false);
  ASSERT_TRUE(mine);
  mine->setOrder(1);
  uint32_t seen = 0;
  for (mine->goTop(); !mine->eof(); mine->skip(1)) ++seen;
  ASSERT_EQ(seen, 30u);

  Worker stopped({"stopat", path, c.step, "5"});
  ASSERT_TRUE(stopped.wait(std::chrono::seconds(60)));
  ASSERT_TRUE(stopped.killedBy(SIGKILL)) << stopped.drain(0);
  EXPECT_EQ(marker(path), c.marked ? 1 : 0);

  Worker reader({"readback", path, "5"});
  ASSERT_TRUE(reader.wait(std::chrono::seconds(60)));
  const long counter = c.recordWritten ? 2 : 1;
  EXPECT_EQ(reader.drain(0), "ok " + std::to_string(counter) + "\n");
  EXPECT_EQ(marker(path), 0);

  // The pages this process held are dropped for the repaired ones.
  ASSERT_TRUE(mine->lockRecord(9, true));
  mine->goTo(9);
  writeKillRecord(*mine, KillRecord{9, 1, 7});
  ASSERT_TRUE(mine->unlock(0));
  EXPECT_TRUE(mine->seek(Value::text(KillRecord{5, counter, 98}.name()), false, false));
  EXPECT_EQ(mine->recno(), 5u);
  EXPECT_EQ(mine->verify(), std::vector<std::string>{});
  areas().closeAll();
  auto rows = checkTable(path);
  EXPECT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[5].counter, counter);
}

INSTANTIATE_TEST_SUITE_P(Steps, KillAtStep,
                         ::testing::Values(StepCase{"memo", false, false}, StepCase{"intent", false, true},
                                           StepCase{"record", true, true}, StepCase{"page", true, true},
                                           StepCase{"mark", true, true}),
                         [](const auto& info) { return std::string(info.param.step); });

// A document of three rows (records 5, 6, 7) grouped under one index
// update, stopped at a step of its last row or of the group's end: the next
// writer sets right the keys of every row the journal names, and the rows
// that reached the file keep what was written.
class KillInDocument : public KillTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(KillInDocument, TheNextWriterRepairsEveryRow) {
  const StepCase c = GetParam();
  const std::string path = makeTable("document", 30);
  Worker stopped({"stopat", path, c.step, "5", "3"});
  ASSERT_TRUE(stopped.wait(std::chrono::seconds(60)));
  ASSERT_TRUE(stopped.killedBy(SIGKILL)) << stopped.drain(0);
  EXPECT_EQ(marker(path), 1) << "the group's update began with its first row";
  Worker reader({"readback", path, "5"});
  ASSERT_TRUE(reader.wait(std::chrono::seconds(60)));
  EXPECT_EQ(reader.drain(0), "ok 2\n");
  EXPECT_EQ(marker(path), 0);
  auto rows = checkTable(path);
  EXPECT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[5].counter, 2);
  EXPECT_EQ(rows[6].counter, 1);
  EXPECT_EQ(rows[7].counter, c.recordWritten ? 1 : 0);
  // Every row is found through each tag by its own key.
  WorkArea* wa = areas().use(path, "", false, false);
  ASSERT_TRUE(wa);
  wa->setOrder(1);
  for (uint32_t r = 1; r <= 30; ++r)
    EXPECT_TRUE(wa->seek(Value::text(KillRecord{r, rows[r].counter, 0}.name()), false, false)) << r;
}

INSTANTIATE_TEST_SUITE_P(Steps, KillInDocument,
                         ::testing::Values(StepCase{"memo", false, true}, StepCase{"intent", false, true},
                                           StepCase{"record", true, true}, StepCase{"page", true, true},
                                           StepCase{"mark", true, true}),
                         [](const auto& info) { return std::string(info.param.step); });

// A document of three new rows under the table's lock, stopped at a step of
// its last row or of the group's end: the rows are there, whole and found
// through each tag, once their records and count reached the file (the pages
// of their keys follow), and none of them is otherwise; the next writer
// repairs the index either way.
struct AppendCase {
  const char* step;
  bool rowsThere;
};

class KillInAppendedDocument : public KillTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(KillInAppendedDocument, LeavesEveryNewRowOrNone) {
  const AppendCase c = GetParam();
  const std::string path = makeTable("appended", 30);
  Worker stopped({"stopappend", path, c.step, "3"});
  ASSERT_TRUE(stopped.wait(std::chrono::seconds(60)));
  ASSERT_TRUE(stopped.killedBy(SIGKILL)) << stopped.drain(0);
  EXPECT_EQ(marker(path), 1) << "the group's update began with its first row";
  Worker reader({"readback", path, "5"});
  ASSERT_TRUE(reader.wait(std::chrono::seconds(60)));
  EXPECT_EQ(reader.drain(0), "ok 1\n");
  EXPECT_EQ(marker(path), 0);
  auto rows = checkTable(path);
  EXPECT_EQ(rows.size(), c.rowsThere ? 33u : 30u);
  for (uint32_t r = 31; r <= 33 && c.rowsThere; ++r) {
    EXPECT_EQ(rows[r].counter, 1) << r;
    EXPECT_EQ(rows[r].owner, 99u) << r;
  }
  WorkArea* wa = areas().use(path, "", false, false);
  ASSERT_TRUE(wa);
  EXPECT_EQ(wa->table().recCount(), c.rowsThere ? 33u : 30u);
  wa->setOrder(1);
  for (uint32_t r = 1; r <= wa->table().recCount(); ++r)
    EXPECT_TRUE(wa->seek(Value::text(KillRecord{r, rows[r].counter, 0}.name()), false, false)) << r;
  EXPECT_EQ(wa->verify(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Steps, KillInAppendedDocument,
                         ::testing::Values(AppendCase{"memo", false}, AppendCase{"intent", false},
                                           AppendCase{"record", false}, AppendCase{"page", true},
                                           AppendCase{"mark", true}),
                         [](const auto& info) { return std::string(info.param.step); });

// Without the journal the stopped update cannot be told apart: the index is
// rebuilt under the lock, its progress told, and nothing is lost.
TEST_F(KillTest, WithoutItsJournalTheIndexIsRebuiltUnderTheLock) {
  const std::string path = makeTable("lost", 30);
  Worker stopped({"stopat", path, "page", "5"});
  ASSERT_TRUE(stopped.wait(std::chrono::seconds(60)));
  ASSERT_TRUE(stopped.killedBy(SIGKILL));
  std::filesystem::remove(Table::indexPath(Table::tablePath(path)) + ".jnl");
  Worker reader({"readback", path, "5"});
  ASSERT_TRUE(reader.wait(std::chrono::seconds(60)));
  EXPECT_EQ(reader.drain(0), "ok 2 rebuilt\n");
  checkTable(path);
}

// A reader that finds damage while a stopped update waits for its repair
// (its half-written pages can look like damage) leaves the repair to the next
// writer instead of marking the index for a rebuild that stops everybody.
TEST_F(KillTest, DamageSeenBeforeTheRepairLeavesTheRepairDue) {
  const std::string path = makeTable("seen", 30);
  WorkArea* mine = areas().use(path, "", false, false);
  ASSERT_TRUE(mine);
  Worker stopped({"stopat", path, "page", "5"});
  ASSERT_TRUE(stopped.wait(std::chrono::seconds(60)));
  ASSERT_TRUE(stopped.killedBy(SIGKILL));
  mine->table().setIndexState(IndexState::Damaged, tableError(eg::kCorruption, sub::kCorrupt, 0, path, "danno"));
  EXPECT_EQ(marker(path), 1);
  Worker reader({"readback", path, "5"});
  ASSERT_TRUE(reader.wait(std::chrono::seconds(60)));
  EXPECT_EQ(reader.drain(0), "ok 2\n");
  areas().closeAll();
  checkTable(path);
}

// ---- write faults during a repair ----

struct FaultCase {
  const char* name;
  const char* firstFaultFile;  // the file whose write fails in the update
  uint64_t firstFaultAfter;
};

class RepairFault : public testing::DbfTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RepairFault, IsReportedAndLeavesTheTableRepairable) {
  const FaultCase c = GetParam();
  const std::string path = "mem:faults.dbf";
  makeKillTable(areas(), path, 200);
  WorkArea* wa = areas().use(path, "", false, false);
  ASSERT_TRUE(wa);
  auto update = [&](uint32_t recno, long counter) {
    return testing::caught([&] {
      wa->lockRecord(recno, true);
      wa->goTo(recno);
      writeKillRecord(*wa, KillRecord{recno, counter, 5});
      wa->unlock(0);
    });
  };
  std::error_code ec;
  ASSERT_TRUE(fs().injectWriteFault(std::string("mem:") + c.firstFaultFile,
                                    files::WriteFault{files::WriteFault::FailWrite, c.firstFaultAfter}, ec));
  auto first = update(3, 4);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->genCode, eg::kWrite) << first->description;
  // The repair's own write fails: said, and the mark stays for the next try.
  ASSERT_TRUE(fs().injectWriteFault(std::string("mem:") + c.firstFaultFile, files::WriteFault{}, ec));
  ASSERT_TRUE(fs().injectWriteFault("mem:faults.cdx", files::WriteFault{files::WriteFault::FailWrite, 0}, ec));
  auto second = update(4, 4);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->genCode, eg::kWrite) << second->description;
  EXPECT_EQ(wa->table().indexState(), IndexState::Sound);
  ASSERT_TRUE(fs().injectWriteFault("mem:faults.cdx", files::WriteFault{}, ec));
  auto third = update(4, 4);
  EXPECT_FALSE(third) << third->description;
  EXPECT_EQ(wa->verify(), std::vector<std::string>{});
  wa->setOrder(1);
  for (uint32_t r : {3u, 4u}) {
    wa->goTo(r);
    const long counter = static_cast<long>(wa->get(1).asNumber());
    const KillRecord k{r, counter, static_cast<unsigned>(wa->get(2).asNumber())};
    EXPECT_EQ(wa->get(3).asText(), k.memo()) << r;
    EXPECT_TRUE(wa->seek(Value::text(k.name()), false, false)) << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, RepairFault,
                         ::testing::Values(FaultCase{"IndexPages", "faults.cdx", 1},
                                           FaultCase{"JournalPages", "faults.cdx.jnl", 400}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- writers killed at random ----

struct Log {
  std::map<uint32_t, std::vector<long>> counters;  // committed writes by record
};

Log readLog(const std::string& path) {
  Log log;
  std::ifstream in(path);
  for (uint32_t recno = 0; in >> recno;) {
    long counter = 0;
    in >> counter;
    log.counters[recno].push_back(counter);
  }
  return log;
}

// Eight writers of documents of one to three rows on one table with tags and
// a memo; `scripts/killtest` runs it longer (KOB_KILLTEST_SECONDS,
// KOB_KILLTEST_KILLS).
TEST_F(KillTest, WritersKilledAtRandomStopNobodyElse) {
  const int seconds = envOr("KOB_KILLTEST_SECONDS", 3);
  const int kills = envOr("KOB_KILLTEST_KILLS", 6);
  constexpr int kWorkers = 8;
  const std::string path = makeTable("random", 40);
  const std::string logPath = tmp.file("commits.log");
  std::mt19937 rng(static_cast<unsigned>(envOr("KOB_KILLTEST_SEED", static_cast<int>(std::random_device{}() % 100000))));
  const auto start = Clock::now();
  const auto end = start + std::chrono::seconds(seconds);
  unsigned seed = 1;
  auto spawn = [&] {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return std::make_unique<Worker>(std::vector<std::string>{"killable", path, std::to_string(std::max<long>(left, 1)),
                                                             std::to_string(seed++), logPath});
  };
  std::vector<std::unique_ptr<Worker>> workers;
  for (int i = 0; i < kWorkers; ++i) workers.push_back(spawn());
  std::vector<double> at;
  for (int k = 0; k < kills; ++k) at.push_back(0.05 + 0.85 * std::uniform_real_distribution<double>()(rng));
  std::sort(at.begin(), at.end());
  for (double when : at) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(static_cast<long>(when * seconds * 1000)));
    auto& victim = workers[rng() % kWorkers];
    victim->kill(SIGKILL);
    ASSERT_TRUE(victim->wait(std::chrono::seconds(10)));
    ASSERT_TRUE(victim->killedBy(SIGKILL)) << "a worker stopped by itself: " << victim->drain(0);
    victim = spawn();
  }
  double longest = 0;
  long writes = 0;
  for (auto& w : workers) {
    ASSERT_TRUE(w->wait(std::chrono::seconds(seconds + 120))) << "a worker did not end";
    ASSERT_EQ(w->exitCode(), 0) << w->drain(0);
    long n = 0;
    double ms = 0;
    ASSERT_EQ(std::sscanf(w->drain(0).c_str(), "done %ld %lf", &n, &ms), 2) << w->drain(0);
    writes += n;
    longest = std::max(longest, ms);
  }
  std::printf("%d writers, %d kills in %d s: %ld documents by the survivors, longest wait for one %.0f ms\n",
              kWorkers, kills, seconds, writes, longest);
  EXPECT_GT(writes, 0);
  EXPECT_LT(longest, 10000.0);
  // The last stop may have left an update to repair: one more writer does it.
  Worker last({"readback", path, "1"});
  ASSERT_TRUE(last.wait(std::chrono::seconds(60)));
  EXPECT_EQ(last.drain(0).substr(0, 3), "ok ") << last.drain(0);
  auto rows = checkTable(path);
  const Log log = readLog(logPath);
  for (const auto& [recno, counters] : log.counters) {
    std::vector<long> sorted = counters;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "two writes of one value on " << recno;
    const auto row = rows.find(recno);
    ASSERT_NE(row, rows.end()) << "committed record " << recno << " is gone";
    EXPECT_GE(row->second.counter, sorted.back()) << "a committed write on record " << recno << " is lost";
  }
}

}  // namespace
}  // namespace kob::dbf
