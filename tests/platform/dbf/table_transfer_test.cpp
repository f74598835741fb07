// Copy-to, append-from, total, copy structure and create-from.
#include "platform/dbf/table_transfer.h"

#include "dbf_fixture.h"

namespace kob::dbf {
namespace {

// The fixture builds a sales table and reads any table back as comma-joined text rows.
class TransferTest : public testing::DbfTest {
 protected:
  // The table is opened exclusively and gets rows B1, A2, B3, C4, A5, B6, with record 4 (C)
  // deleted, and its memos hold "memo " plus the code.
  WorkArea* sales() {
    EXPECT_TRUE(areas().create(tmp.file("sales"), {{"CODE", 'C', 4, 0}, {"QTY", 'N', 6, 0}, {"PRICE", 'N', 8, 2},
                                                   {"NOTE", 'M', 10, 0}}));
    WorkArea* wa = areas().use(tmp.file("sales"), "", true, false);
    struct Row {
      const char* code;
      int qty;
      double price;
    } rows[] = {{"B", 1, 1.5}, {"A", 2, 2.25}, {"B", 3, 3}, {"C", 4, 4}, {"A", 5, 5.5}, {"B", 6, 6}};
    for (const auto& r : rows) {
      wa->append(true);
      wa->put(0, Value::text(r.code));
      wa->put(1, Value::number(r.qty));
      wa->put(2, Value::number(r.price));
      wa->put(3, Value::text(std::string("memo ") + r.code));
    }
    wa->goTo(4);
    wa->setDeleted(true);
    wa->commit();
    return wa;
  }
  std::vector<std::string> rowsOf(const std::string& file) {
    std::vector<std::string> out;
    WorkArea* wa = areas().use(tmp.file(file), "", false, false);
    for (wa->goTop(); !wa->eof(); wa->skip(1)) {
      std::string line;
      for (int i = 0; i < wa->fieldCount(); ++i) {
        Value v = wa->get(i);
        line += (i ? "," : "") + (v.isNumber() ? formatNumber(v) : std::string(v.asText()));
      }
      out.push_back(line);
    }
    areas().close(wa->number());
    return out;
  }
  // to_string prints six decimals, and trailing zeros and a bare point are then cut: 2.25 gives
  // "2.250000" then "2.25", and 3 gives "3.000000", then "3.", then "3".
  static std::string formatNumber(const Value& v) {
    std::string s = std::to_string(v.asNumber());
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
};

// With deleted set, C4 is skipped, and qty > 1 drops B1, leaving 4 rows. The fields come out in
// the order named, with CODE padded to its width of 4.
TEST_F(TransferTest, CopyToWithFieldsAndFor) {
  WorkArea* src = sales();
  rt.settings().deleted = true;
  TableTransfer t(areas());
  TransferOptions request;
  request.fields = {"qty", "code"};
  request.forCond = "qty > 1";
  EXPECT_EQ(t.copyTo(*src, tmp.file("out"), request), 4);
  EXPECT_EQ(rowsOf("out"), (std::vector<std::string>{"2,A   ", "3,B   ", "5,A   ", "6,B   "}));
}

// The copy starts at record 2 and stops at the first record whose qty is not below 5 (record 5).
// Deleted is not set here, so C4 is copied; with no field list, every field is copied, including
// the memo.
TEST_F(TransferTest, CopyToWithWhileStartsAtTheCurrentRecord) {
  WorkArea* src = sales();
  src->goTo(2);
  TableTransfer t(areas());
  TransferOptions request;
  request.whileCond = "qty < 5";
  EXPECT_EQ(t.copyTo(*src, tmp.file("w"), request), 3);
  EXPECT_EQ(rowsOf("w"), (std::vector<std::string>{"A   ,2,2.25,memo A", "B   ,3,3,memo B", "C   ,4,4,memo C"}));
}

// Fields are matched by name: 4-wide CODE "A" lands in the 2-wide CODE as "A ", and OTHER, which
// the source lacks, reads back empty.
TEST_F(TransferTest, AppendFromByName) {
  WorkArea* src = sales();
  areas().close(src->number());  // held exclusively: a second open would be refused
  ASSERT_TRUE(areas().create(tmp.file("dst"), {{"PRICE", 'N', 8, 2}, {"CODE", 'C', 2, 0}, {"OTHER", 'L', 1, 0}}));
  WorkArea* dst = areas().use(tmp.file("dst"), "", true, false);
  TableTransfer t(areas());
  TransferOptions request;
  request.forCond = "code = 'A'";
  EXPECT_EQ(t.appendFrom(*dst, tmp.file("sales"), request), 2);
  areas().close(dst->number());
  EXPECT_EQ(rowsOf("dst"), (std::vector<std::string>{"2.25,A ,", "5.5,A ,"}));
}

// Grouped on the code index with C4 skipped: A sums qty 2+5=7 and price 2.25+5.5=7.75, and B sums
// 1+3+6=10 and 1.5+3+6=10.5. The memo comes from the group's first record, and C has no live
// record, so it has no group.
TEST_F(TransferTest, TotalOnAKey) {
  WorkArea* src = sales();
  rt.settings().deleted = true;
  IndexRequest s;
  s.key = "code";
  ASSERT_TRUE(src->createIndex(s));
  TableTransfer t(areas());
  EXPECT_EQ(t.total(*src, tmp.file("tot"), "code", {"qty", "price"}, {}), 2);
  EXPECT_EQ(rowsOf("tot"), (std::vector<std::string>{"A   ,7,7.75,memo A", "B   ,10,10.5,memo B"}));
}

// The extended structure has one row per field (name padded to 10, type, length, decimals).
// createFrom rebuilds an empty table from those rows, and copyStructure with a list keeps the
// named fields in the order given.
TEST_F(TransferTest, StructureExtendedAndCreateFrom) {
  WorkArea* src = sales();
  TableTransfer t(areas());
  ASSERT_TRUE(t.copyStructureExtended(*src, tmp.file("ext")));
  EXPECT_EQ(rowsOf("ext"), (std::vector<std::string>{"CODE      ,C,4,0", "QTY       ,N,6,0", "PRICE     ,N,8,2",
                                                     "NOTE      ,M,10,0"}));
  ASSERT_TRUE(t.createFrom(tmp.file("made"), tmp.file("ext")));
  WorkArea* made = areas().use(tmp.file("made"), "", false, false);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->table().layout().fields().size(), 4u);
  EXPECT_EQ(made->table().layout().fields()[2].decimals, 2);
  EXPECT_EQ(made->table().recCount(), 0u);
  ASSERT_TRUE(t.copyStructure(*src, tmp.file("two"), {"price", "code"}));
  WorkArea* two = areas().use(tmp.file("two"), "", false, false);
  EXPECT_EQ(two->table().layout().fields()[0].name, "PRICE");
  EXPECT_EQ(two->fieldCount(), 2);
}

}  // namespace
}  // namespace kob::dbf
