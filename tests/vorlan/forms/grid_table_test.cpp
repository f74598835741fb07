// The grid's table over the current work area, through the table
// functions by name (here a small in-memory stand-in registered under the
// same names).
#include "vorlan/forms/grid_table.h"

#include <gtest/gtest.h>

#include "platform/lang/runtime.h"

namespace kob::forms::test {
namespace {

struct GridArea {
  std::vector<std::vector<Value>> recs;  // two fields: text, number
  std::vector<bool> deleted;
  int cur = 0;  // 1-based, 0 none
  int order = 0;
};

GridArea& area(Runtime& rt) { return rt.service<GridArea>(); }
int arg(Args& a, int i) { return static_cast<int>(a[i].asNumber()); }

Value recCount(Runtime& rt, Args&) { return Value::integer(static_cast<int64_t>(area(rt).recs.size())); }
Value indexOrd(Runtime& rt, Args&) { return Value::integer(area(rt).order); }
Value fCount(Runtime&, Args&) { return Value::integer(2); }
Value dbGoto(Runtime& rt, Args& a) {
  area(rt).cur = arg(a, 0);
  return Value();
}
Value dbAppend(Runtime& rt, Args&) {
  GridArea& t = area(rt);
  t.recs.push_back({Value::text("    "), Value::number(0, 5, 0)});
  t.deleted.push_back(false);
  t.cur = static_cast<int>(t.recs.size());
  return Value();
}
Value dbDelete(Runtime& rt, Args&) {
  area(rt).deleted[static_cast<size_t>(area(rt).cur - 1)] = true;
  return Value();
}
Value dbPack(Runtime& rt, Args&) {
  GridArea& t = area(rt);
  std::vector<std::vector<Value>> kept;
  for (size_t i = 0; i < t.recs.size(); ++i)
    if (!t.deleted[i]) kept.push_back(t.recs[i]);
  t.recs = kept;
  t.deleted.assign(kept.size(), false);
  return Value();
}
Value dbZap(Runtime& rt, Args&) {
  area(rt).recs.clear();
  area(rt).deleted.clear();
  return Value();
}
Value fieldGet(Runtime& rt, Args& a) {
  return area(rt).recs[static_cast<size_t>(area(rt).cur - 1)][static_cast<size_t>(arg(a, 0) - 1)];
}
Value fieldPut(Runtime& rt, Args& a) {
  area(rt).recs[static_cast<size_t>(area(rt).cur - 1)][static_cast<size_t>(arg(a, 0) - 1)] = a[1];
  return a[1];
}

class GridTableTest : public ::testing::Test {
 protected:
  GridTableTest() {
    const std::pair<const char*, NativeFunction> fns[] = {
        {"RECCOUNT", recCount}, {"INDEXORD", indexOrd}, {"FCOUNT", fCount},   {"DBGOTO", dbGoto},
        {"DBAPPEND", dbAppend}, {"DBDELETE", dbDelete}, {"__DBPACK", dbPack}, {"__DBZAP", dbZap},
        {"FIELDGET", fieldGet}, {"FIELDPUT", fieldPut}};
    for (auto [name, fn] : fns) rt.functions().add(name, fn);
    for (int i = 1; i <= 5; ++i) {
      area(rt).recs.push_back({Value::text("r" + std::to_string(i) + "  "), Value::number(i, 5, 0)});
      area(rt).deleted.push_back(false);
    }
    table = workAreaGridTable(rt);
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& r : area(rt).recs) out.push_back(r[0].textCopy() + "/" + std::to_string(int(r[1].asNumber())));
    return out;
  }
  Runtime rt;
  std::unique_ptr<GridTable> table;
};

TEST_F(GridTableTest, InsertBlankBeforeTheSecondOfFive) {
  table->insertBlank(2);
  EXPECT_EQ(texts(), (std::vector<std::string>{"r1  /1", "    /0", "r2  /2", "r3  /3", "r4  /4", "r5  /5"}));
  EXPECT_EQ(area(rt).recs[1][1].width(), 5);
}

TEST_F(GridTableTest, InsertBlankAfterTheLastAppends) {
  table->insertBlank(6);
  EXPECT_EQ(texts().back(), "    /0");
  EXPECT_EQ(texts().size(), 6u);
}

TEST_F(GridTableTest, RemoveCurrentPacks) {
  table->goTo(3);
  table->removeCurrent();
  EXPECT_EQ(texts(), (std::vector<std::string>{"r1  /1", "r2  /2", "r4  /4", "r5  /5"}));
  EXPECT_EQ(table->count(), 4);
  table->empty();
  EXPECT_EQ(table->count(), 0);
  EXPECT_FALSE(table->indexed());
}

}  // namespace
}  // namespace kob::forms::test
