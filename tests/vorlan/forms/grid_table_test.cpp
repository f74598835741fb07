// The grid's table over the current work area of the table engine, on a
// real table in a temporary folder: positions in natural and key order,
// insertion of a blank record, removal with pack, emptying, and the engine's
// error when no table is open.
#include "vorlan/forms/grid/grid_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"

namespace kob::forms::test {
namespace {

// Each test gets its own folder from mkdtemp and a table of a 4-character NAME and a 5-digit NUM.
// Five records are appended from r5 down to r1, so natural and key order are reversed.
class GridTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kobgrid_XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place, so dir_ is copied from tmpl after the
    // call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    registerLanguageFunctions(rt);
    const std::string path = dir_ + "/righe.dbf";
    ASSERT_TRUE(areas().create(path, {{"NAME", 'C', 4, 0}, {"NUM", 'N', 5, 0}}));
    area = areas().use(path, "righe", true, false);
    ASSERT_NE(area, nullptr);
    for (int i = 5; i >= 1; --i) {  // natural order r5..r1, key order r1..r5
      ASSERT_TRUE(area->append(true));
      area->put(0, Value::text("r" + std::to_string(i)));
      area->put(1, Value::number(i, 5, 0));
    }
    // The grid table is built over the work area current in the runtime, which is the one just
    // opened.
    table = workAreaGridTable(rt);
  }
  // The tables are closed before their folder is removed.
  void TearDown() override {
    areas().closeAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  dbf::WorkAreas& areas() { return rt.service<dbf::WorkAreas>(); }
  // The records by the grid's positions, "NAME/NUM".
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (int pos = 1; pos <= table->count(); ++pos) {
      table->goTo(pos);
      out.push_back(area->get(0).textCopy() + "/" + std::to_string(static_cast<int>(area->get(1).asNumber())));
    }
    return out;
  }

  Runtime rt;
  std::string dir_;
  dbf::WorkArea* area = nullptr;
  std::unique_ptr<GridTable> table;
};

// The blank record takes position 2 in natural order. Its NUM reads 0 and keeps the field's width
// of 5.
TEST_F(GridTableTest, InsertBlankBeforeTheSecondOfFive) {
  table->insertBlank(2);
  EXPECT_EQ(rows(), (std::vector<std::string>{"r5  /5", "    /0", "r4  /4", "r3  /3", "r2  /2", "r1  /1"}));
  table->goTo(2);
  EXPECT_EQ(area->get(1).width(), 5);
}

// Position 6 of five records is past the end, so the blank goes last.
TEST_F(GridTableTest, InsertBlankAfterTheLastAppends) {
  table->insertBlank(6);
  const std::vector<std::string> got = rows();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got.front(), "r5  /5");
  EXPECT_EQ(got.back(), "    /0");
}

// In natural order, position 3 is r3. The record count drops to 4 right away, and empty() then
// leaves none.
TEST_F(GridTableTest, RemoveCurrentPacksAndEmptyZaps) {
  table->goTo(3);
  table->removeCurrent();
  EXPECT_EQ(rows(), (std::vector<std::string>{"r5  /5", "r4  /4", "r2  /2", "r1  /1"}));
  EXPECT_EQ(area->table().recCount(), 4u);  // packed, not only marked
  table->empty();
  EXPECT_EQ(table->count(), 0);
  EXPECT_EQ(area->table().recCount(), 0u);
}

// Once the index controls the order, indexed() reports it and position n is the n-th record by
// key, r1 first.
TEST_F(GridTableTest, WithAControllingIndexPositionsAreKeyPositions) {
  EXPECT_FALSE(table->indexed());
  dbf::IndexRequest index;
  index.file = dir_ + "/righe.cdx";
  index.tag = "NAME";
  index.key = "NAME";
  ASSERT_TRUE(area->createIndex(index));
  ASSERT_TRUE(area->setOrder(1));
  EXPECT_TRUE(table->indexed());
  EXPECT_EQ(rows(), (std::vector<std::string>{"r1  /1", "r2  /2", "r3  /3", "r4  /4", "r5  /5"}));
}

// With no table open, count() returns 0 without raising, but appending raises the engine's error
// with its description and operation.
TEST_F(GridTableTest, WithoutAnOpenTableTheEngineErrorIsRaised) {
  areas().closeAll();
  EXPECT_EQ(table->count(), 0);
  try {
    table->appendBlank();
    FAIL() << "no error raised";
  } catch (const ErrorUnwind& e) {
    ASSERT_TRUE(e.error());
    EXPECT_EQ(e.error()->description, "Area di lavoro non in uso");
    EXPECT_EQ(e.error()->operation, "DBAPPEND");
  }
}

}  // namespace
}  // namespace kob::forms::test
