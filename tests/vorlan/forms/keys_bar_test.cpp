// Key bars: text and click map (KEYLABELS), the key under the mouse
// (WHATKEY), drawing on the console and clicks scripted on the headless
// back end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/keys/keybar.h"

namespace kob::forms {
namespace {

// Three entries: -8 and -29 carry a label after '#', and -9 has none. The bar shows only key
// names, F9, F10 and ^F10, as the next test checks.
const char* kFormKeys = "-8#Allega file|GetPdf()\xA7-9|RicMov()\xA7-29#Duplica documento|RicMov()";

struct MapEntry {
  int start, end, code;
};

// Splits a click map into 4-byte entries: start and end offsets, then the code as signed 16 bits,
// low byte first. A tail shorter than 4 bytes is dropped.
std::vector<MapEntry> entriesOf(const std::string& map) {
  std::vector<MapEntry> out;
  for (size_t i = 0; i + 4 <= map.size(); i += 4)
    out.push_back({static_cast<unsigned char>(map[i]), static_cast<unsigned char>(map[i + 1]),
                   static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(map[i + 2]) |
                                                              (static_cast<unsigned char>(map[i + 3]) << 8)))});
  return out;
}

// In "F9│F10│^F10", F9 spans 0-1, F10 3-5 and ^F10 7-10. The ends are inclusive, and the
// separators at 2 and 6 are not mapped.
TEST(KeyBar, TextAndClickMap) {
  KeyBar bar = KeyBar::build(KeyList::parse(kFormKeys));
  EXPECT_EQ(bar.text(), "F9\xB3" "F10\xB3^F10");
  ASSERT_EQ(bar.clickMap().size(), 12u);
  auto m = entriesOf(bar.clickMap());
  EXPECT_EQ(m[0].start, 0);
  EXPECT_EQ(m[0].end, 1);
  EXPECT_EQ(m[0].code, -8);
  EXPECT_EQ(m[1].start, 3);
  EXPECT_EQ(m[1].end, 5);
  EXPECT_EQ(m[1].code, -9);
  EXPECT_EQ(m[2].start, 7);
  EXPECT_EQ(m[2].end, 10);
  EXPECT_EQ(m[2].code, -29);
  // The code is little-endian: -9 is F7 FF.
  EXPECT_EQ(bar.clickMap().substr(6, 2), std::string("\xF7\xFF"));
}

// Code 0 gives an empty label but keeps its separator, so the bar has two separators in a row.
// Offsets 1 and 2 then hit the first separator and the empty label's place.
TEST(KeyBar, BareCodesAndEmptyEntries) {
  KeyBar bar = KeyBar::build(KeyList::parse("5\xA7" "0\xA7" "24"));
  EXPECT_EQ(bar.text(), "\x18\xB3\xB3\x19");
  auto m = entriesOf(bar.clickMap());
  ASSERT_EQ(m.size(), 2u);  // the empty entry adds no map entry
  EXPECT_EQ(m[1].start, 3);
  EXPECT_EQ(m[1].code, 24);
  EXPECT_EQ(KeyBar::whatKey(bar.clickMap(), 1), 0);
  EXPECT_EQ(KeyBar::whatKey(bar.clickMap(), 2), 0);
  EXPECT_EQ(KeyBar::whatKey(bar.clickMap(), 3), 24);

  // Seven list codes give seven labels and seven map entries.
  KeyBar lists = KeyBar::build(KeyList::parse("5\xA7" "24\xA7" "18\xA7" "3\xA7" "31\xA7" "30\xA7" "13"));
  EXPECT_EQ(lists.text(), "\x18\xB3\x19\xB3Pag\x18\xB3Pag\x19\xB3^Pag\x18\xB3^Pag\x19\xB3\x11\xD9");
  EXPECT_EQ(entriesOf(lists.clickMap()).size(), 7u);
  EXPECT_EQ(KeyBar::build(KeyList()).text(), "");
}

// Separators (2, 6) and offsets past the bar (11, 12) give 0, as do a negative offset, an empty
// map and a map shorter than one entry.
TEST(KeyBar, WhatKeyOverEveryOffset) {
  KeyBar bar = KeyBar::build(KeyList::parse(kFormKeys));
  const int expected[] = {-8, -8, 0, -9, -9, -9, 0, -29, -29, -29, -29, 0, 0};
  for (int off = 0; off < 13; ++off) EXPECT_EQ(KeyBar::whatKey(bar.clickMap(), off), expected[off]) << off;
  EXPECT_EQ(KeyBar::whatKey(bar.clickMap(), -1), 0);
  EXPECT_EQ(KeyBar::whatKey("", 0), 0);
  EXPECT_EQ(KeyBar::whatKey("\x01", 0), 0);  // a cut map is ignored
}

// Each label is six characters plus one separator, so 60 labels take 60 x 7 - 1 = 419 columns.
// Label i ends at 7i + 5, and the last one ending by 255 is i = 35, which gives 36 entries.
TEST(KeyBar, LabelsPastOffset255AreNotMapped) {
  std::string list;
  for (int i = 0; i < 60; ++i) list += (i ? "\xA7" : "") + std::string("-30");  // "Alt-F1" x 60
  KeyBar bar = KeyBar::build(KeyList::parse(list));
  EXPECT_EQ(bar.length(), 60 * 7 - 1);
  auto m = entriesOf(bar.clickMap());
  ASSERT_FALSE(m.empty());
  EXPECT_LE(m.back().end, 255);
  EXPECT_EQ(m.size(), 36u);  // labels ending at 5, 12, ..., 250
  EXPECT_EQ(KeyBar::whatKey(bar.clickMap(), 300), 0);
}

// Both results match first + second - third, never below the first: 1 + 23 - 11 = 13, while 10 + 5
// - 11 = 4 stays at 10.
TEST(KeyBar, RightAlignedColumn) {
  EXPECT_EQ(KeyBar::rightAligned(1, 23, 11), 13);
  EXPECT_EQ(KeyBar::rightAligned(10, 5, 11), 10);
}

class KeyBarConsole : public ::testing::Test {
 protected:
  // The console runs on a headless back end, with the standard library and the key functions
  // registered.
  KeyBarConsole() : con(rt.service<Console>()) {
    registerStandardLibrary(rt);
    registerKeyFunctions(rt);
    auto b = std::make_unique<HeadlessBackend>();
    backend = b.get();
    con.setBackend(std::move(b));
  }
  Runtime rt;
  Console& con;
  HeadlessBackend* backend = nullptr;
};

// Only cells 50 to 60 take the colour; cell 61 keeps 0x07. A width of 4 cuts the drawn text to its
// first four cells.
TEST_F(KeyBarConsole, DrawsGlyphsInTheGivenColour) {
  KeyBar bar = KeyBar::build(KeyList::parse(kFormKeys));
  bar.draw(con.screen(), 20, 50, 0x70);
  EXPECT_EQ(con.screen().dumpRect(20, 50, 20, 60), "F9\u2502F10\u2502^F10");
  EXPECT_EQ(con.screen().glyphAt(20, 52), glyph::kV);
  EXPECT_EQ(con.screen().attrAt(20, 50), 0x70);
  EXPECT_EQ(con.screen().attrAt(20, 60), 0x70);
  EXPECT_EQ(con.screen().attrAt(20, 61), 0x07);
  bar.draw(con.screen(), 21, 50, 0x1F, 4);  // cut to the form width
  EXPECT_EQ(con.screen().dumpRect(21, 50, 21, 60), "F9\u2502F");
  KeyBar::build(KeyList::parse("13\xA7" "5")).draw(con.screen(), 22, 0, 0x70);
  EXPECT_EQ(con.screen().dumpRect(22, 0, 22, 3), "\u25C4\u2518\u2502\u2191");
}

struct Click {
  int code;
  int row;
  int col;
  int key;  // the key the click gives
};

// Left press and double click on a label give its key. A click on a separator, beside the bar, on
// another row, with the right button or a move gives 0.
TEST_F(KeyBarConsole, ScriptedClicksOnTheBar) {
  // KEYLABELS builds the bar and makes its map the screen's click map.
  std::string text = evaluate(rt, std::string("KeyLabels(\"") + kFormKeys + "\")").textCopy();
  KeyBar bar = KeyBar::build(KeyList::parse(kFormKeys));
  EXPECT_EQ(text, bar.text());
  EXPECT_EQ(rt.service<KeyClickMap>().map(), bar.clickMap());
  bar.draw(con.screen(), 20, 50, 0x70);
  const Click clicks[] = {
      {key::kLeftDown, 20, 50, -8},   {key::kLeftDown, 20, 51, -8},    {key::kLeftDown, 20, 52, 0},
      {key::kLeftDown, 20, 53, -9},   {key::kLeftDouble, 20, 55, -9},  {key::kLeftDown, 20, 56, 0},
      {key::kLeftDown, 20, 57, -29},  {key::kLeftDown, 20, 60, -29},   {key::kLeftDown, 20, 61, 0},
      {key::kLeftDown, 20, 49, 0},    {key::kLeftDown, 19, 54, 0},     {key::kRightDown, 20, 54, 0},
      {key::kMouseMove, 20, 54, 0},
  };
  // All events are queued first and then read back in order, one wait each.
  for (const Click& c : clicks) backend->mouse(c.code, c.row, c.col);
  for (const Click& c : clicks) {
    SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.row) + "," + std::to_string(c.col));
    KeyEvent ev = con.waitEvent();
    ASSERT_EQ(ev.code, c.code);
    EXPECT_EQ(KeyBar::clicked(ev, 20, 50, rt.service<KeyClickMap>().map()), c.key);
    // WHATKEY reads the mouse column the console recorded.
    int what = static_cast<int>(evaluate(rt, "WhatKey(50)").asNumber());
    if (c.row == 20) {
      EXPECT_EQ(what, KeyBar::whatKey(bar.clickMap(), c.col - 50));
    }
  }
  // Every queued event was read.
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

// With no argument the offset is the mouse column itself: 4 falls on F3 (3-4), giving -2.
// WhatKey(3) gives offset 1, on F2, giving -1.
TEST_F(KeyBarConsole, WhatKeyDefaultsToColumnZero) {
  evaluate(rt, "KeyLabels(\"-1|a()\xA7-2|b()\")");  // "F2│F3"
  backend->mouse(key::kMouseMove, 5, 4);
  con.waitEvent();
  EXPECT_EQ(evaluate(rt, "WhatKey()").asNumber(), -2);
  EXPECT_EQ(evaluate(rt, "WhatKey(3)").asNumber(), -1);
}

// Saved puts the map back when it leaves scope, undoing the KeyLabels call made inside it.
TEST_F(KeyBarConsole, SavedMapComesBack) {
  KeyClickMap& map = rt.service<KeyClickMap>();
  evaluate(rt, "KeyLabels(\"-1|a()\")");
  const std::string below = map.map();
  {
    KeyClickMap::Saved saved(map);
    evaluate(rt, "KeyLabels(\"-9|b()\xA7-2|c()\")");
    EXPECT_NE(map.map(), below);
  }
  EXPECT_EQ(map.map(), below);
}

}  // namespace
}  // namespace kob::forms
