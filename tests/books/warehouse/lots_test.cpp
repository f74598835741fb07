// The lot table: its recompute from the rows and the renaming of a lot,
// also with a row held by a second real process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "books/warehouse/lots.h"
#include "tests/vorlan/data/data_worker.h"
#include "vorlan/data/lock_pause.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

using data::test::waitForMarker;
using data::test::Worker;

// Fixture for the lot tests: SetUp opens the warehouse tables, someRows stores four rows of `mag`,
// and the two list helpers read `lot` and `mag` back as strings for comparison.
class LotsTest : public WarehouseTest {
 protected:
  void SetUp() override { openWarehouse(); }

  // "article lot quantity" of every live lot record, in order 1.
  std::vector<std::string> lots() {
    std::vector<std::string> out;
    dbf::WorkArea& l = area("lot");
    // Order 1 sets the sequence of the listed lots, so the expected vectors below follow that
    // index.
    l.setOrder(1);
    for (l.goTop(); !l.eof(); l.skip(1))
      out.push_back(trimmed(l.text("CODART")) + " " + trimmed(l.text("CODLOT")) + " " + money(l.number("QUANT")));
    return out;
  }
  std::vector<std::string> lotCodesOfRows() {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mag");
    // Order 0 walks the rows in record order, so the codes come back in the order someRows
    // appended them: L1, L1, L2, L9.
    m.setOrder(0);
    for (m.goTop(); !m.eof(); m.skip(1)) out.push_back(trimmed(m.text("CODLOT")));
    return out;
  }
  void someRows() {
    // ART1 lot L1 gets 10 in (CI) and 4 out (S), so its signed total is 6; L2 gets 6 in; the CD
    // row of ART2 lot L9 is a deposit type.
    addMag({"CI", "000001", day(1, 10), 'I', "M", "ART1", 10, "L1", 100, 0});
    addMag({"S ", "000001", day(1, 11), 'J', "M", "ART1", 4, "L1", 0, 40});
    addMag({"CI", "000002", day(1, 12), 'I', "M", "ART1", 6, "L2", 60, 0});
    addMag({"CD", "000001", day(1, 12), 'I', "M", "ART2", 6, "L9", 60, 0});
  }
};

TEST_F(LotsTest, RebuildSetsEachLotToItsSignedRows) {
  someRows();
  // L1 starts at 99, so the rebuild must replace the stored quantity with 10 - 4 = 6 rather than
  // add to it.
  addLot("ART1", "L1", day(12, 31), 99);
  addLot("ART1", "L3", day(12, 31), 5);   // no rows: goes
  addLot("ART1", "L2", Date(), 6);        // no expiry: goes
  { const common::Outcome o = Lots::rebuild(rt, ""); ASSERT_TRUE(o.ok()) << o.message; }
  // L2 comes back without expiry from its rows; the deposit's L9 is not added.
  EXPECT_EQ(lots(), (std::vector<std::string>{"ART1 L1 6.00", "ART1 L2 6.00"}));
  { const common::Outcome o = Lots::rebuild(rt, ""); ASSERT_TRUE(o.ok()) << o.message; }
  // A second rebuild over its own result gives the same list.
  EXPECT_EQ(lots(), (std::vector<std::string>{"ART1 L1 6.00", "ART1 L2 6.00"}));
  expectSoundBooks();
}

TEST_F(LotsTest, RebuildThroughItsNameOfOneArticleOnly) {
  someRows();
  // ART3 has a row for L7 and a lot L8 with no rows; restricting the rebuild to ART1 leaves L8 at
  // 1 and adds no L7 lot.
  addMag({"CI", "000003", day(1, 12), 'I', "M", "ART3", 2, "L7", 20, 0});
  addLot("ART3", "L8", day(12, 31), 1);
  EXPECT_TRUE(ok("REBUILDLOTTI", {txt("S"), yes(false), txt("ART1"), txt("")}));
  EXPECT_EQ(lots(), (std::vector<std::string>{"ART1 L1 6.00", "ART1 L2 6.00", "ART3 L8 1.00"}));
}

TEST_F(LotsTest, RenameMovesTheLotAndItsRows) {
  someRows();
  addLot("ART1", "L1", day(12, 31), 6);
  { const common::Outcome o = Lots::rename(rt, "ART1", "L1", "NUOVO"); ASSERT_TRUE(o.ok()) << o.message; }
  EXPECT_EQ(lots(), (std::vector<std::string>{"ART1 NUOVO 6.00"}));
  // Both L1 rows of ART1 take the new code; the L2 row and the ART2 row L9 keep theirs.
  EXPECT_EQ(lotCodesOfRows(), (std::vector<std::string>{"NUOVO", "NUOVO", "L2", "L9"}));
}

TEST_F(LotsTest, RenameToACodeInUseIsRefused) {
  someRows();
  addLot("ART1", "L1", day(12, 31), 6);
  // L2 already names ART1 rows, so the rename is refused and every row's code stays as it was.
  const common::Outcome out = Lots::rename(rt, "ART1", "L1", "L2");
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(lotCodesOfRows(), (std::vector<std::string>{"L1", "L1", "L2", "L9"}));
}

TEST_F(LotsTest, LotWithOpeningStockIsNotRenamed) {
  // The RI row gives L1 opening stock, which makes rename fail with the exact message checked
  // below and leaves both the lot and its rows unchanged.
  addMag({"RI", "000001", day(1, 1), 'R', "M", "ART1", 10, "L1", 100, 0});
  addMag({"S ", "000001", day(1, 11), 'J', "M", "ART1", 4, "L1", 0, 40});
  addLot("ART1", "L1", day(12, 31), 6);
  const common::Outcome out = Lots::rename(rt, "ART1", "L1", "NUOVO");
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.message, "Lotto con rimanenze iniziali:\nimpossibile modificarne il codice");
  EXPECT_EQ(lots(), (std::vector<std::string>{"ART1 L1 6.00"}));
  EXPECT_EQ(lotCodesOfRows(), (std::vector<std::string>{"L1", "L1"}));
}

// Body of the second process: its test skips unless the environment variables that Worker sets are
// present.
class LotWorker : public WarehouseTest {};

// The other workstation: holds the lock of one row until told.
TEST_F(LotWorker, Run) {
  // KOB_DATA_WORKER carries the record number to lock, and KOB_DATA_DIR carries the shared folder
  // of the tables.
  const char* role = std::getenv("KOB_DATA_WORKER");
  const char* shared = std::getenv("KOB_DATA_DIR");
  if (!role || !shared) GTEST_SKIP() << "started by the two-workstation tests only";
  const std::string d = shared;
  // Points the runtime at the shared folder, so this process opens the same `mag` as the parent.
  rt.settings().defaultPath = d;
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mag")}));
  dbf::WorkArea& m = area("mag");
  const uint32_t rec = static_cast<uint32_t>(std::stoul(role));
  m.goTo(rec);
  // The lock is taken before the ready marker is written, so by the time the parent stops waiting
  // the row is already held.
  ASSERT_TRUE(m.lockRecord(rec, false));
  std::ofstream(d + "/ready").put('1');
  // The lock is held while waiting for the parent to write the release marker.
  ASSERT_TRUE(waitForMarker(d + "/release"));
}

TEST_F(LotsTest, RowLockedByAnotherWorkstationRenamesNothing) {
  someRows();
  addLot("ART1", "L1", day(12, 31), 6);
  // Drops this process's own locks on both tables, so the only lock left on a row is the other
  // process's.
  area("mag").unlock(0);
  area("lot").unlock(0);
  // Lock retries wait in real time, because the held lock belongs to another process.
  rt.service<data::LockPause>().setRealTime(true);
  // Role "2" makes the worker lock record 2 of `mag`, which is the S row of lot L1 appended second
  // by someRows.
  Worker other("2", dir, "LotWorker.Run");
  ASSERT_TRUE(other.started());
  ASSERT_TRUE(waitForMarker(file("ready")));
  // Rename with record 2 locked must fail as a whole: neither the lot nor the first L1 row, which
  // is not locked, changes.
  const common::Outcome out = Lots::rename(rt, "ART1", "L1", "NUOVO");
  // Releases the worker before the checks, so join returns its exit code of 0.
  std::ofstream(file("release")).put('1');
  EXPECT_EQ(other.join(), 0);
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(lots(), (std::vector<std::string>{"ART1 L1 6.00"}));
  EXPECT_EQ(lotCodesOfRows(), (std::vector<std::string>{"L1", "L1", "L2", "L9"}));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
