// Another workstation holding the journal open, as a real process: this
// test program starts a copy of itself running YearEndWorker.Run, which
// opens the journal of the year in KOB_DATA_DIR and keeps it open until
// told. The closing and the opening, which need the journal for themselves,
// refuse with a message and write nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/books/yearend/yearend_fixture.h"
#include "tests/support/journal_conditions.h"
#include "tests/vorlan/data/data_worker.h"
#include "vorlan/data/lock_pause.h"

namespace kob::yearend::test {
namespace {

using data::test::waitForMarker;
using data::test::Worker;

class YearEndWorker : public YearEndTest {};

TEST_F(YearEndWorker, Run) {
  const char* role = std::getenv("KOB_DATA_WORKER");
  const char* shared = std::getenv("KOB_DATA_DIR");
  if (!role || !shared) GTEST_SKIP() << "started by the workstation tests only";
  const std::string d = shared;
  rt.settings().defaultPath = d;
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  std::ofstream(d + "/ready").put('1');
  ASSERT_TRUE(waitForMarker(d + "/release"));
}

KOB_JOURNAL_OTHER_WORKSTATION(YearEndWorker)

// Another workstation saving (it holds the journal's save lock): the
// adjusting entry is refused, the journal of the year unchanged.
TEST_F(YearEndWorker, TheSaveLockHeldElsewhereStopsTheAdjustingEntry) {
  fixtureYear();
  const std::string before = fileBytes(folder(2025) + "/mov001.dbf");
  kob::testing::OtherWorkstation other(folder(2025), "YearEndWorker.OtherWorkstation");
  ASSERT_TRUE(other.holdSaveLock());
  const common::Outcome out = adjustResult();
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("Archivio dei semafori bloccato da un altro utente."), std::string::npos) << out.message;
  EXPECT_EQ(fileBytes(folder(2025) + "/mov001.dbf"), before);
}

class HeldJournal : public YearEndTest {
 protected:
  // Runs `step` while another process holds the journal of `year` open.
  void whileHeld(int year, const std::function<common::Outcome()>& step, const char* expected) {
    const std::string journal = folder(year) + "/mov001.dbf";
    const std::string before = fileBytes(journal);
    Worker other("holder", folder(year), "YearEndWorker.Run");
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(waitForMarker(folder(year) + "/ready"));
    backend->keys({key::kEsc, key::kEsc, key::kEsc, key::kEsc});  // give up any wait for the table
    common::Outcome out = step();
    std::ofstream(folder(year) + "/release").put('1');
    EXPECT_EQ(other.join(), 0);
    EXPECT_FALSE(out.ok());
    EXPECT_NE(out.message.find(expected), std::string::npos) << out.message;
    EXPECT_EQ(fileBytes(journal), before);
  }
};

TEST_F(HeldJournal, ClosingRefusesAndWritesNothing) {
  fixtureYear();
  ASSERT_TRUE(adjustResult().ok());
  freezeAll();
  whileHeld(2025, [this] { return close(); }, "Chiusura contabile impossibile");
  ASSERT_TRUE(close().ok());  // once released it goes through
}

TEST_F(HeldJournal, OpeningRefusesAndWritesNothing) {
  fixtureYear();
  ASSERT_TRUE(adjustResult().ok());
  freezeAll();
  ASSERT_TRUE(close().ok());
  enter(2026);
  openAll();
  row(at(1, 5), "P ", "P", "000001", "A", "G", "160201", 7, 0);
  row(at(1, 5), "P ", "P", "000001", "R", "G", "200101", 0, 7);
  areas().closeAll();
  whileHeld(2026, [this] { return Opening(rt, answer(true)).run(); }, "Apertura contabile impossibile");
}

}  // namespace
}  // namespace kob::yearend::test
