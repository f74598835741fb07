// An import writing while another workstation saves journal documents, as
// two real processes: this test program starts a copy of itself running
// ImportWorker.Run, which saves plain documents through the journal's save
// routine while the import writes its plan; every document is stored once
// with a number of its own and the books stay sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "books/importers/import_writer.h"
#include "tests/books/importers/importers_fixture.h"
#include "tests/support/snapshot_backend.h"
#include "tests/vorlan/data/data_worker.h"
#include "vorlan/data/lock_pause.h"

namespace kob::importers::test {
namespace {

using data::test::waitForMarker;
using data::test::Worker;

constexpr int kDocumentsEach = 15;

// Confirms every message box waited on with nothing scripted.
class ConfirmingBackend : public kob::testing::SnapshotBackend {
 public:
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override {
    if (timeoutMs < 0 && scriptLeft() == 0) key(key::kEnter);
    return SnapshotBackend::pump(queue, timeoutMs, screen);
  }
};

class ImportWorker : public ImportersTest {};

// The other workstation. Run only by the test below.
TEST_F(ImportWorker, Run) {
  const char* role = std::getenv("KOB_DATA_WORKER");
  const char* shared = std::getenv("KOB_DATA_DIR");
  if (!role || !shared) GTEST_SKIP() << "started by the two-workstation test only";
  const std::string d = shared;
  rt.settings().defaultPath = d;
  rt.service<data::LockPause>().setRealTime(true);
  rt.service<Console>().setBackend(std::make_unique<ConfirmingBackend>());
  openJournal();
  ASSERT_TRUE(waitForMarker(d + "/go"));
  int saved = 0;
  for (int tries = 0; saved < kDocumentsEach && tries < 10 * kDocumentsEach; ++tries) {
    select("mov");
    const std::string number = call("NEXTMOVPN", {txt("P "), Value::date(day(3, 2))}).textCopy();
    newDocument("P ", number, day(3, 2));
    fillEdit({{"G", "100104", "D", 12.34}, {"G", "160201", "A", 12.34}});
    select("mov");
    if (ok("MEMMOVPN") && ++saved == 1) std::ofstream(d + "/first").put('1');
  }
  ASSERT_EQ(saved, kDocumentsEach);
}

class ImportWorkstations : public ImportersTest {
 protected:
  void SetUp() override {
    rt.service<data::LockPause>().setRealTime(true);
    openTables();
  }
};

TEST_F(ImportWorkstations, ImportWhileAnotherSavesKeepsNumbersUnique) {
  ImportPlan plan;
  plan.file = "prova.txt";
  for (int i = 0; i < kDocumentsEach; ++i) plan.documents.push_back(pair("", day(3, 1), 100 + i, i + 1));
  Worker other("saver", dir, "ImportWorker.Run");
  ASSERT_TRUE(other.started());
  std::ofstream(file("go")).put('1');
  ASSERT_TRUE(waitForMarker(file("first")));
  const ImportCounts counts = writePlan(context(), plan);
  EXPECT_EQ(other.join(), 0);
  EXPECT_EQ(counts.written, kDocumentsEach);
  EXPECT_TRUE(counts.refused.empty()) << (counts.refused.empty() ? "" : counts.refused[0].reason);
  std::set<std::string> numbers;
  const std::vector<std::string> all = heads();
  for (const std::string& h : all) numbers.insert(h.substr(3, 6));
  EXPECT_EQ(all.size(), static_cast<size_t>(2 * kDocumentsEach));
  EXPECT_EQ(numbers.size(), all.size());
  EXPECT_EQ(*numbers.rbegin(), "0000" + std::to_string(2 * kDocumentsEach));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::importers::test
