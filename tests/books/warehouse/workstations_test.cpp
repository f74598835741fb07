// Two workstations on one delivery note, as real processes: the other saves
// the note after this one read it, so this save is refused and writes
// nothing, its transport data included.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/vorlan/data/data_worker.h"
#include "vorlan/data/lock_pause.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

using data::test::Worker;

const Date kDay = Date::fromYmd(2026, 6, 1);

class WarehouseWorker : public WarehouseTest {};

// The other workstation: reopens the note and saves it with a row more.
TEST_F(WarehouseWorker, Run) {
  const char* role = std::getenv("KOB_DATA_WORKER");
  const char* shared = std::getenv("KOB_DATA_DIR");
  if (!role || !shared) GTEST_SKIP() << "started by the two-workstation tests only";
  rt.settings().defaultPath = shared;
  rt.service<data::LockPause>().setRealTime(true);
  openWarehouse();
  reload("S ", "000001", kDay);
  fillGoods({article("ART1", 1, 10), article("ART2", 2, 20)});
  ASSERT_TRUE(ok("MEMAVM"));
}

class WarehouseWorkstations : public WarehouseTest {
 protected:
  void SetUp() override { openWarehouse(); }
};

TEST_F(WarehouseWorkstations, NoteChangedElsewhereIsNotOverwritten) {
  editDocument("S ", "000001", kDay);
  fillGoods({article("ART1", 1, 10)});
  ASSERT_TRUE(ok("MEMAVM"));
  reload("S ", "000001", kDay);
  area("mag").unlock(0);
  Worker other("resave", dir, "WarehouseWorker.Run");
  ASSERT_TRUE(other.started());
  ASSERT_EQ(other.join(), 0);
  const std::vector<std::string> theirs = magRows("S ", "000001", kDay);
  ASSERT_EQ(theirs.size(), 3u);
  const uint32_t magRecords = area("mag").table().recCount();
  fillGoods({article("ART1", 7, 70)});
  rt.service<Variables>().setPublic("LDATITRASP", yes(true));
  rt.service<Variables>().setPublic("MCOLLI", num(3));
  select("tmag");
  ASSERT_TRUE(ok("PREPDOCM", {yes(true)}));
  backend->key(key::kEnter);
  call("PREPDOCM", {yes(false), num(-9)});
  EXPECT_TRUE(sawText("Documento non memorizzato."));
  EXPECT_EQ(magRows("S ", "000001", kDay), theirs);
  EXPECT_EQ(area("mag").table().recCount(), magRecords);
  EXPECT_EQ(area("trs").table().recCount(), 0u);
  EXPECT_EQ(area("mov").table().recCount(), 0u);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
