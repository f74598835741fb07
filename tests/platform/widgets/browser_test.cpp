// Table browser over a 1,000-row array: page keys, first and last row, a
// mouse click, colours per row and cell, header and footer, bound keys.
#include "platform/widgets/browser.h"
#include "platform/widgets/browse_blocks.h"

#include <cstdio>
#include <memory>

#include "platform/console/console.h"
#include "tests/platform/widgets/widget_fixture.h"

namespace kob::widgets {
namespace {

// Exercises a table browser that draws the rows of a data source through per-column value
// functions and moves a data cursor with keys and mouse events. The fixture browser reads a shared
// integer as the current row over a row count, so every column lambda shows whatever row the
// source has just positioned. Other tests use a source made of skip, top and bottom blocks, and
// columns or colours made of blocks. Tests send events with applyKey or run, call stabilize to
// redraw, then check the cursor, rowPos, colPos, screen text and attributes. label formats a row
// number zero-padded to four digits after a fixed word.
std::string label(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Riga %04d", i);
  return buf;
}

class BrowserTest : public testing::WidgetTest {
 protected:
  // Rows 2..23, columns 5..40: heading row + separator, 20 data rows.
  void SetUp() override {
    browser.setSource(BrowseSource::overIndex(index, [this] { return rows; }));
    // Cells read *index when drawn, so each screen row shows the row the source has moved the
    // shared cursor to.
    browser.addColumn({"Descrizione", "", [this] { return Value::text(label(*index)); }, "", 0, {}});
    // The amount is the row number times 1.5 with 2 decimals; under @E the thousands and decimal
    // marks are swapped, so row 1000 shows 1500 as 1.500,00.
    browser.addColumn({"Importo", "", [this] { return Value::number(*index * 1.5, 8, 2); }, "@E 9,999.99", 0, {}});
    // Colour numbers in pairs index this list from 1: 1 is 0x07 for plain cells, 2 is 0x70 for the
    // current cell, 3 is 0x1E and 4 is 0x4F, as the colour tests check.
    browser.setColors({0x07, 0x70, 0x1E, 0x4F});
  }

  int rows = 1000;
  std::shared_ptr<int> index = std::make_shared<int>(1);
  // Screen rows 2..23 and columns 5..40; after the heading row and its separator, 20 data rows
  // remain.
  TableBrowser browser{rt, 2, 5, 23, 40};
};

TEST_F(BrowserTest, PageKeysLastAndFirstRow) {
  struct Step {
    int key;
    int index;
    int rowPos;
  } steps[] = {
      {key::kPgDn, 21, 1},       {key::kDown, 22, 2},     {key::kPgDn, 42, 2},
      {key::kEnd, 1000, 20},     {key::kUp, 999, 19},     {key::kPgDn, 1000, 20},
      {key::kHome, 1, 1},        {key::kPgUp, 1, 1},      {key::kCtrlPgDn, 1000, 20},
      {key::kCtrlPgUp, 1, 1},
  };
  browser.stabilize();
  EXPECT_EQ(browser.rowCount(), 20);
  // Traced: PgDn from row 1 moves 20 rows and keeps position 1, giving 21; PgDn from 999 is
  // clamped to the last row 1000, which sits at position 20; PgUp on row 1 stays put.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(browser.applyKey(KeyEvent{s.key}), 0);
    browser.stabilize();
    EXPECT_EQ(*index, s.index);
    EXPECT_EQ(browser.rowPos(), s.rowPos);
  }
}

TEST_F(BrowserTest, ScreenShowsTheWindowAroundTheCurrentRow) {
  browser.applyKey(KeyEvent{key::kEnd});
  browser.stabilize();
  EXPECT_EQ(row(2).substr(5, 19), "Descrizione Importo");
  // After End the window shows rows 981..1000 (1000 - 20 + 1 = 981), the first on screen row 4,
  // below heading and separator.
  EXPECT_EQ(row(4).substr(5, 9), label(981));
  EXPECT_EQ(row(23).substr(5), label(1000) + "   1.500,00");
  // Only the current cell is selected (colour 2), the rest in colour 1.
  EXPECT_EQ(con.screen().attrAt(23, 5), 0x70);
  EXPECT_EQ(con.screen().attrAt(23, 16), 0x07);
  EXPECT_EQ(con.screen().attrAt(22, 5), 0x07);
  EXPECT_EQ(*index, 1000) << "the data cursor rests on the current row after drawing";
}

TEST_F(BrowserTest, MouseClickOnARowMovesThere) {
  browser.applyKey(KeyEvent{key::kPgDn});  // rows 21..40 shown, current 21
  browser.stabilize();
  // Screen row 9 is the sixth data row (rows 4..9), so the cursor moves from 21 to 21 + 5 = 26.
  EXPECT_EQ(browser.applyKey(KeyEvent{key::kLeftDown, 0, 9, 20}), 0);  // 6th data row
  EXPECT_EQ(*index, 26);
  EXPECT_EQ(browser.rowPos(), 6);
  EXPECT_EQ(browser.colPos(), 2) << "column 20 lies in the second column";
  EXPECT_EQ(browser.hitTest(2, 6), TableBrowser::kHitHeader);
  EXPECT_EQ(browser.hitTest(3, 6), TableBrowser::kHitHeadSep);
  EXPECT_EQ(browser.hitTest(1, 6), 0);
  EXPECT_FALSE(browser.moveToCell(2, 6));
}

// Trace: two PgDn reach 41, F10 records 41 and goes to row 1, Down gives 2, then the click on
// screen row 13 picks the tenth row of the window 1..20. Enter ends run, and the five events
// before it each call the after-key function.
TEST_F(BrowserTest, ModalLoopWithScriptedKeysAndBoundKeys) {
  int seen = 0;
  browser.setKey(key::kF10, [&](TableBrowser& b, const KeyEvent&) {
    seen = *index;
    b.goTop();
    return 0;
  });
  int after = 0;
  script.keys({key::kPgDn, key::kPgDn, key::kF10, key::kDown});
  script.mouse(key::kLeftDown, 13, 8);  // the tenth data row
  script.key(key::kEnter);
  const KeyEvent end = browser.run([&] { ++after; });
  EXPECT_EQ(end.code, key::kEnter);
  EXPECT_EQ(seen, 41);
  EXPECT_EQ(*index, 10);
  EXPECT_EQ(after, 5) << "after-key runs after every event that does not end the loop";
}

TEST_F(BrowserTest, DoubleClickQueuesEnterWhenBound) {
  browser.setKey(key::kLeftDouble, [&](TableBrowser& b, const KeyEvent& ev) {
    if (b.moveToCell(ev.row, ev.col)) con.queue().push(key::kEnter);
    return 0;
  });
  script.mouse(key::kLeftDouble, 7, 6);
  EXPECT_EQ(browser.run().code, key::kEnter);
  EXPECT_EQ(*index, 4);
}

TEST_F(BrowserTest, RowAndCellColours) {
  // Odd rows get pair {1,2}, even rows {3,4}; the first colour is used for plain cells, the second
  // for the current cell.
  browser.setRowColors([this] { return *index % 2 ? ColorPair{1, 2} : ColorPair{3, 4}; });
  browser.column(2).colors = [](const Value& v) { return v.asNumber() > 4 ? ColorPair{4, 2} : ColorPair{1, 2}; };
  browser.stabilize();
  EXPECT_EQ(con.screen().attrAt(4, 5), 0x70) << "row 1, current cell";
  EXPECT_EQ(con.screen().attrAt(5, 5), 0x1E) << "row 2: even row colour";
  // Row 2 has amount 3, so the cell pair {1,2} replaces the row's {3,4} and the cell is plain
  // 0x07.
  EXPECT_EQ(con.screen().attrAt(5, 18), 0x07) << "1.5*2 = 3: plain";
  EXPECT_EQ(con.screen().attrAt(6, 18), 0x4F) << "1.5*3 = 4.5: the cell colour";
}

TEST_F(BrowserTest, HeaderFooterAndFewRows) {
  rows = 3;
  TableBrowser small{rt, 0, 0, 12, 30};
  small.setSource(BrowseSource::overIndex(index, [this] { return rows; }));
  small.addColumn({"", "", [this] { return Value::text(label(*index)); }, "", 0, {}});
  small.setHeader("Scelta|conto");
  small.setFooter("Invio per scegliere");
  small.stabilize();
  EXPECT_EQ(row(0), "Scelta");
  EXPECT_EQ(row(1), "conto");
  EXPECT_EQ(row(3), label(1));
  EXPECT_EQ(row(5), label(3));
  EXPECT_EQ(row(6), "");
  EXPECT_EQ(row(12), "Invio per scegliere");
  // Eight data rows fit, screen rows 3..10, although only 3 rows exist; the rest stay blank.
  EXPECT_EQ(small.rowCount(), 8);
  small.applyKey(KeyEvent{key::kPgDn});
  small.stabilize();
  EXPECT_EQ(*index, 3);
  EXPECT_EQ(small.rowPos(), 3);
  small.applyKey(KeyEvent{key::kDown});
  EXPECT_TRUE(small.hitBottom());
  rows = 0;
  *index = 0;
  small.stabilize();
  EXPECT_EQ(row(3), "");
}

}  // namespace
}  // namespace kob::widgets

namespace kob::widgets {
namespace {

// A native block that runs a C++ function with its arguments.
class FnBlock : public BlockData {
 public:
  explicit FnBlock(std::function<Value(std::span<const Value>)> fn) : fn_(std::move(fn)) {}
  Value call(Runtime&, std::span<const Value> args) override { return fn_(args); }

 private:
  std::function<Value(std::span<const Value>)> fn_;
};

Value block(std::function<Value(std::span<const Value>)> fn) { return Value::block(makeRef<FnBlock>(std::move(fn))); }

TEST_F(BrowserTest, SkipTopAndBottomBlocksOverAFilteredOrder) {
  // Only the multiples of 7 below 100, as a filtered table order would be.
  int rec = 7;
  // Skip moves rec by up to n steps of 7 within 7..98 and returns the steps actually taken, so a
  // short count marks an end.
  auto skip = block([&](std::span<const Value> a) {
    const int n = static_cast<int>(a[0].asNumber());
    int moved = 0;
    while (moved < n && rec + 7 < 100) rec += 7, ++moved;
    while (moved > n && rec - 7 >= 7) rec -= 7, --moved;
    return Value::integer(moved);
  });
  auto top = block([&](std::span<const Value>) { rec = 7; return Value(); });
  auto bottom = block([&](std::span<const Value>) { rec = 98; return Value(); });
  TableBrowser b{rt, 0, 0, 5, 20};
  b.setSource(BrowseSource::ofBlocks(rt, skip, top, bottom));
  b.addColumn({"", "", [&] { return Value::integer(rec); }, "999", 0, {}});
  b.stabilize();
  EXPECT_EQ(row(5), " 42");
  b.applyKey(KeyEvent{key::kEnd});
  b.stabilize();
  EXPECT_EQ(rec, 98);
  EXPECT_EQ(row(0), " 63");
  b.applyKey(KeyEvent{key::kPgUp});
  b.stabilize();
  // PgUp from 98 at position 6 moves six rows: 98 - 6 × 7 = 56, keeping position 6.
  EXPECT_EQ(rec, 56);
  EXPECT_EQ(b.rowPos(), 6);
}

}  // namespace
}  // namespace kob::widgets

namespace kob::widgets {
namespace {

TEST_F(BrowserTest, ColumnAndColoursAsBlocks) {
  TableBrowser b{rt, 0, 0, 4, 20};
  b.setSource(BrowseSource::overIndex(index, [] { return 10; }));
  b.setColors({0x07, 0x70, 0x1E, 0x4F});
  b.addColumn(columnOfBlock(rt, "N.", block([this](std::span<const Value>) { return Value::integer(*index * 10); }), "999"));
  // The block gets the cell value; 30 returns the pair {4,2}, any other value the single colour 1,
  // so row 4 shows 0x4F and row 3 0x07.
  b.column(1).colors = cellColorsOfBlock(rt, block([](std::span<const Value> a) {
    return a[0].asNumber() == 30 ? Value::array({Value::integer(4), Value::integer(2)}) : Value::integer(1);
  }));
  b.setRowColors(rowColorsOfBlock(rt, block([](std::span<const Value>) { return Value(); })));
  b.stabilize();
  EXPECT_EQ(row(0), "N.");
  EXPECT_EQ(row(2), " 10");
  EXPECT_EQ(row(4), " 30");
  EXPECT_EQ(con.screen().attrAt(2, 1), 0x70);
  EXPECT_EQ(con.screen().attrAt(3, 1), 0x07);
  EXPECT_EQ(con.screen().attrAt(4, 1), 0x4F);
}

}  // namespace
}  // namespace kob::widgets
