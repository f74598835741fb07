// The save of warehouse documents: rows rewritten in place, the supplier's
// number, the VAT rows, refusals that write nothing, closed orders.
#include <gtest/gtest.h>

#include "books/warehouse/warehouse_save.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

// Each test starts from openWarehouse() and uses kDay, day(3, 10), as the date of the documents it
// writes.
class EditorSaveTest : public WarehouseTest {
 protected:
  void SetUp() override { openWarehouse(); }
  const Date kDay = day(3, 10);
};

// A note's save writes one head row ('A', holding the total 20 + 30 + 10 = 60) and one 'J' row per
// article, so three articles give four records; saving it again must reuse those record numbers
// instead of appending.
TEST_F(EditorSaveTest, NoteSavedTwiceKeepsItsRecords) {
  editDocument("S ", "000001", kDay);
  fillGoods({article("ART1", 2, 20), article("ART2", 3, 30), article("ART3", 1, 10)});
  ASSERT_TRUE(ok("MEMAVM"));
  const std::vector<uint32_t> first = magRecords("S ", "000001", kDay);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(magRows("S ", "000001", kDay),
            (std::vector<std::string>{"A C 000001 0.00 60.00 0.00", "J M ART1 2.00 0.00 20.00",
                                      "J M ART2 3.00 0.00 30.00", "J M ART3 1.00 0.00 10.00"}));
  reload("S ", "000001", kDay);
  // The edit copy holds only the three goods rows; the head row is not loaded into tmag.
  EXPECT_EQ(area("tmag").table().recCount(), 3u);
  ASSERT_TRUE(ok("MEMAVM"));
  EXPECT_EQ(magRecords("S ", "000001", kDay), first);
  // One row fewer: the surplus record goes.
  reload("S ", "000001", kDay);
  fillGoods({article("ART1", 2, 20), article("ART2", 5, 50)});
  // With two rows the head and the first two records are rewritten in place and the fourth is
  // removed, leaving three live records.
  ASSERT_TRUE(ok("MEMAVM"));
  EXPECT_EQ(magRecords("S ", "000001", kDay), (std::vector<uint32_t>{first[0], first[1], first[2]}));
  EXPECT_EQ(liveCount("mag"), 3u);
  // The only movement of ART2 is this delivery of 5 pieces, so its stock is -5.
  EXPECT_DOUBLE_EQ(number("CALCGIACENZA", {txt("ART2")}), -5);
  expectSoundBooks();
}

// Each row of a note points back to its own note through CAUSB, NDOCB and DATAB, and MAXCODB for
// the type is expected to give 8, one past the stored number 000007.
TEST_F(EditorSaveTest, NoteRowsCarryTheirOwnNoteAsReference) {
  editDocument("S ", "000007", kDay);
  fillGoods({article("ART1", 2, 20)});
  ASSERT_TRUE(ok("MEMAVM"));
  dbf::WorkArea& m = area("mag");
  m.goTo(magRecords("S ", "000007", kDay)[1]);
  EXPECT_EQ(m.text("CAUSB") + m.text("NDOCB"), "S 000007");
  EXPECT_EQ(m.date("DATAB"), kDay);
  EXPECT_EQ(m.text("CLIFOR"), "C000001");
  EXPECT_EQ(call("MAXCODB", {txt("S ")}).textCopy(), "8");
}

TEST_F(EditorSaveTest, LongSupplierNumberIsSplit) {
  // The last six characters become the document number and the rest is right-aligned in a
  // 14-character field (9 spaces + "2024/"); a short number is trimmed and leaves the first part
  // empty.
  EXPECT_EQ(splitSupplierNumber("2024/000123"), std::make_pair(std::string(9, ' ') + "2024/", std::string("000123")));
  EXPECT_EQ(splitSupplierNumber(" 123 "), std::make_pair(std::string(), std::string("123")));
  editDocument("CI", "000001", kDay, "000002");
  rt.service<Variables>().setPublic("CNUMFAT", txt("2024/000123"));
  fillGoods({article("ART1", 10, 100)});
  ASSERT_TRUE(ok("MEMAVM"));
  dbf::WorkArea& m = area("mag");
  m.goTo(magRecords("CI", "000001", kDay)[0]);
  EXPECT_EQ(m.text("NUMFAT"), std::string(9, ' ') + "2024/");
  EXPECT_EQ(m.text("NDOCUM"), "000123");
  reload("CI", "000001", kDay);
  // Reloading joins NUMFAT and NDOCUM back into the single CNUMFAT value.
  EXPECT_EQ(trimmed(rt.service<Variables>().text("CNUMFAT")), "2024/000123");
}

TEST_F(EditorSaveTest, OrdinaryAndNonDeductibleVatGoToTheirAccounts) {
  editDocument("S ", "000002", kDay);
  // VAT code " 22" and "22I" land in separate 'R G' rows on 360101 and 740106, and the head total
  // is 100 + 50 + 22 + 11 = 183.
  fillGoods({article("ART1", 1, 100, " 22", 22), article("ART2", 1, 50, "22I", 11)});
  ASSERT_TRUE(ok("MEMAVM"));
  EXPECT_EQ(magRows("S ", "000002", kDay),
            (std::vector<std::string>{"A C 000001 0.00 183.00 0.00", "J M ART1 1.00 0.00 100.00",
                                      "J M ART2 1.00 0.00 50.00", "R G 360101 0.00 0.00 22.00",
                                      "R G 740106 0.00 0.00 11.00"}));
}

TEST_F(EditorSaveTest, DuplicateKeyWritesNothing) {
  editDocument("S ", "000003", kDay);
  fillGoods({article("ART1", 1, 10)});
  ASSERT_TRUE(ok("MEMAVM"));
  const uint32_t before = area("mag").table().recCount();
  editDocument("S ", "000003", day(3, 11));
  rt.service<Variables>().setPublic("LDATITRASP", yes(true));
  fillGoods({article("ART1", 4, 40)});
  WarehouseWrite w = WarehouseSave::request(rt);
  // Forcing exists to false with no head record makes the write treat the document as new,
  // although its type and number are already stored under another date; the refusal must leave
  // mag, trs and mov untouched.
  w.exists = false;  // as a second workstation that read it before the first saved
  w.headRecord = 0;
  WarehouseSave::takeTransport(rt, w);
  const SaveResult out = WarehouseSave::write(rt, w);
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("Documento non memorizzato."), std::string::npos) << out.message;
  EXPECT_EQ(area("mag").table().recCount(), before);
  EXPECT_EQ(area("trs").table().recCount(), 0u);
  EXPECT_EQ(area("mov").table().recCount(), 0u);
}

TEST_F(EditorSaveTest, ClosedOrderKeepsItsStoredRows) {
  editDocument("OC", "000001", kDay);
  fillGoods({article("ART1", 5, 50)});
  ASSERT_TRUE(ok("MEMAVM"));
  dbf::WorkArea& m = area("mag");
  m.goTo(magRecords("OC", "000001", kDay)[0]);
  m.lockRecord(m.recno(), false);
  // fieldPos is 1-based while put takes a 0-based index; the '*' in STATUS of the head row marks
  // the order closed.
  m.put(m.fieldPos("STATUS") - 1, txt("*"));
  m.commit();
  m.unlock(0);
  const std::vector<std::string> stored = magRows("OC", "000001", kDay);
  editDocument("OC", "000001", kDay);
  ASSERT_TRUE(ok("READDEADORD"));
  // READDEADORD loads the closed order's one stored row into tmag.
  EXPECT_EQ(area("tmag").table().recCount(), 1u);
  fillGoods({article("ART1", 9, 90), article("ART2", 1, 1)});
  select("tmag");
  ASSERT_TRUE(ok("PREPDOCM", {yes(true)}));
  // Both calls of the grid's confirmation succeed, yet the stored rows of a closed order stay as
  // they were.
  EXPECT_TRUE(ok("PREPDOCM", {yes(false), num(-9)}));
  EXPECT_EQ(magRows("OC", "000001", kDay), stored);
}

}  // namespace
}  // namespace kob::warehouse::test
