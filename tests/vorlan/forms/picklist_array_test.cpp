// The list over an array (ZOOMARRAY): choosing with keys and the mouse,
// cancelling, the start on a field's prefix, the caller's keys, the
// after-key expression, the placement, and the screen put back.
#include <gtest/gtest.h>

#include "picklist_fixture.h"
#include "platform/console/keys.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/keys/keybar.h"
#include "vorlan/forms/picklist/picklist_layout.h"

namespace kob::forms::test {
namespace {

using namespace kob::key;

class ZoomArrayTest : public PickListTest {
 protected:
  Value zoom(const Value& items, std::vector<Value> more = {}) {
    more.insert(more.begin(), items);
    return call("ZOOMARRAY", std::move(more));
  }
  const std::vector<std::string> kMonths{"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio"};
};

TEST_F(ZoomArrayTest, KeysChooseAnItemOrCancel) {
  struct Case {
    std::vector<int> keys;
    int want;
  };
  const Case cases[] = {
      {{kEnter}, 1},
      {{kDown, kDown, kEnter}, 3},
      {{kEnd, kEnter}, 5},
      {{kDown, kDown, kUp, kEnter}, 2},
      {{kPgDn, kHome, kEnter}, 1},
      {{kDown, kEsc}, 0},
      {{kDown, kDown, kDown, kDown, kDown, kDown, kEnter}, 5},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) backend->key(k);
    EXPECT_EQ(zoom(texts(kMonths)).asNumber(), c.want);
    EXPECT_EQ(backend->scriptLeft(), 0u);
  }
}

TEST_F(ZoomArrayTest, TextSeparatedBySectionSignIsAList) {
  backend->keys({kDown, kEnter});
  EXPECT_EQ(zoom(Value::text("uno\xA7" "due\xA7" "tre")).asNumber(), 2);
  const auto [row, col] = where(firstWait(), "uno");
  EXPECT_GE(row, 0);
  EXPECT_EQ(where(firstWait(), "due").first, row + 1);
}

TEST_F(ZoomArrayTest, ScreenHotKeysAndCursorAreRestored) {
  paintBackground();
  const std::vector<Cell> before = cells();
  con.hotKeys().bind(kF9, [](Runtime&, int) { return Value(); });
  screen().setCursorShape(CursorShape::kUnderline);
  rt.service<KeyClickMap>().set("abcd");
  backend->keys({kDown, kEnter});
  zoom(texts(kMonths));
  EXPECT_EQ(cells(), before);
  EXPECT_TRUE(con.hotKeys().contains(kF9));
  EXPECT_EQ(screen().cursorShape(), CursorShape::kUnderline);
  EXPECT_EQ(rt.service<KeyClickMap>().map(), "abcd");
}

TEST_F(ZoomArrayTest, ShowsFramedRowsHeaderFooterAndKeyBar) {
  backend->key(kEsc);
  zoom(texts(kMonths), {num(5), num(20), Value(), txt("Mese"), txt("Scegli")});
  const Screen& s = firstWait();
  // frame at (5, 20): top border, header line, separator, five rows, separator, footer, bottom border
  EXPECT_EQ(s.glyphAt(5, 20), glyph::frameStyle(1)[glyph::FramePieces::kTopLeft]);
  EXPECT_EQ(rowSlice(s, 6, 21, 4), "Mese");
  EXPECT_EQ(s.glyphAt(7, 20), glyph::frameStyle(1)[glyph::FramePieces::kTeeLeft]);
  EXPECT_EQ(rowSlice(s, 8, 21, 7), "Gennaio");
  EXPECT_EQ(rowSlice(s, 12, 21, 6), "Maggio");
  EXPECT_EQ(s.glyphAt(13, 20), glyph::frameStyle(1)[glyph::FramePieces::kTeeLeft]);
  EXPECT_EQ(rowSlice(s, 14, 21, 6), "Scegli");
  EXPECT_EQ(s.glyphAt(15, 20), glyph::frameStyle(1)[glyph::FramePieces::kBottomLeft]);
  // the bar of five items in five rows: Up, Down and Enter
  const std::string bar = s.rowText(15);
  EXPECT_NE(bar.find("\xE2\x86\x91\xE2\x94\x82\xE2\x86\x93"), std::string::npos) << bar;  // "↑│↓"
  // "?" and "X" on the top border
  const int right = 20 + 1 + 8;  // "Febbraio" is the widest item
  EXPECT_EQ(s.glyphAt(5, right - 1), U'X');
  EXPECT_EQ(s.glyphAt(5, right - 3), U'?');
}

TEST_F(ZoomArrayTest, OpenedWithF2StartsOnTheFieldPrefixBelowTheField) {
  rt.service<ActiveField>().setProbe([] { return PickAnchor{6, 30, "mp0  "}; });
  backend->key(kF2);
  con.inkey(-1);  // the F2 that opened the list
  backend->key(kEnter);
  const Value items = texts({"AB01 - altro", "MA01 - manuale", "MP01 - contanti", "MP02 - assegno"});
  EXPECT_EQ(zoom(items).asNumber(), 3);
  const Screen& s = backend->snapshots.back();  // the list, before Enter
  EXPECT_EQ(s.glyphAt(7, 30), glyph::frameStyle(1)[glyph::FramePieces::kTopLeft]);
}

TEST_F(ZoomArrayTest, WithoutF2TheActiveFieldIsIgnored) {
  rt.service<ActiveField>().setProbe([] { return PickAnchor{6, 30, "MP"}; });
  backend->key(kEnter);
  EXPECT_EQ(zoom(texts({"AB", "MP"})).asNumber(), 1);
}

TEST_F(ZoomArrayTest, MouseChoosesCancelsAndPressesTheFrameButtons) {
  // frame at (5, 20): the data rows start at row 6, column 21
  struct Case {
    std::vector<KeyEvent> events;
    int want;
  };
  const Case cases[] = {
      {{{kLeftDouble, 0, 8, 22}}, 3},
      {{{kLeftDown, 0, 7, 22}, {kEnter}}, 2},
      {{{kRightDown, 0, 7, 22}}, 0},
      {{{kDown}, {kLeftDown, 0, 5, 20 + 1 + 8 - 1}}, 0},  // "X" queues Esc
  };
  for (const Case& c : cases) {
    for (const KeyEvent& ev : c.events) backend->event(ev);
    EXPECT_EQ(zoom(texts(kMonths), {num(5), num(20)}).asNumber(), c.want);
    EXPECT_EQ(backend->scriptLeft(), 0u);
  }
}

Value recordKey(Runtime& rt, Args& a) {
  rt.service<Variables>().assign("_PKLAST", a[1]);
  return Value::integer(a[1].asNumber() == kF3 ? -1 : 0);
}

TEST_F(ZoomArrayTest, ListedKeysRunTheKeyFunctionAndShowOnTheBar) {
  rt.functions().add("PKRECORD", recordKey);
  // F4 goes on, F3 ends choosing the current row
  backend->keys({kDown, kF4, kDown, kF3});
  const Value r = zoom(texts(kMonths), {num(5), num(20), Value(), Value(), Value(), txt("PKRECORD"),
                                        txt("-3#Altro\xA7" "-2#Fine")});
  EXPECT_EQ(r.asNumber(), 3);
  EXPECT_EQ(rt.service<Variables>().find("_PKLAST")->asNumber(), kF3);
  const std::string bar = firstWait().rowText(11);
  EXPECT_NE(bar.find("F4"), std::string::npos) << bar;
  EXPECT_NE(bar.find("F3"), std::string::npos) << bar;
}

TEST_F(ZoomArrayTest, AfterKeyExpressionRunsAfterEveryEventThatGoesOn) {
  rt.service<Variables>().setPublic("NPK", num(0));
  backend->keys({kDown, kDown, kUp, kEnter});
  zoom(texts(kMonths), {Value(), Value(), Value(), Value(), Value(), Value(), Value(), txt("NPK := NPK + 1")});
  EXPECT_EQ(rt.service<Variables>().find("NPK")->asNumber(), 3);
}

TEST_F(ZoomArrayTest, EmptyListSaysSoAndReturnsZero) {
  backend->key(kEnter);  // closes the information box
  EXPECT_EQ(zoom(texts({})).asNumber(), 0);
  EXPECT_NE(where(firstWait(), "Nessuna selezione disponibile").first, -1);
}

// top, left, rows asked; items; header; anchor -> box and data rows
TEST(PickLayoutTest, PlacesAndShortensTheList) {
  const int maxRow = 34, maxCol = 127;
  auto opts = [](std::optional<int> top, std::optional<int> left, std::optional<int> rows, std::string header = "") {
    PickOptions o;
    o.top = top;
    o.left = left;
    o.rows = rows;
    o.header = std::move(header);
    return o;
  };
  const std::vector<std::string> ten(10, std::string(20, 'x'));
  const std::vector<std::string> forty(40, std::string(20, 'x'));
  const PickLayout::Bar bar{"5\xA7" "24", "", "13"};
  struct Case {
    PickOptions o;
    const std::vector<std::string>* items;
    PickRect want;
    int dataRows;
  };
  const Case cases[] = {
      // centred: top (34 - 10) / 2 = 12, left (127 - 20) / 2 = 53
      {opts(std::nullopt, std::nullopt, std::nullopt), &ten, {12, 53, 23, 74}, 10},
      {opts(2, 5, std::nullopt), &ten, {2, 5, 13, 26}, 10},
      // fewer rows than items: the scroll keys widen the bar (28 columns)
      {opts(2, 5, 4), &ten, {2, 5, 7, 34}, 4},
      // a header adds its line and a separator
      {opts(2, 5, 4, "Cod. Descrizione"), &ten, {2, 5, 9, 34}, 4},
      {opts(20, 5, std::nullopt), &ten, {20, 5, 31, 26}, 10},
      // more rows than fit below the top: shortened, the shadow on the last row
      {opts(30, 5, std::nullopt), &ten, {30, 5, 33, 34}, 2},
      {opts(std::nullopt, 5, std::nullopt), &forty, {0, 5, 33, 34}, 32},
      // past the last column: moved left
      {opts(2, 120, 4), &ten, {2, 98, 7, 127}, 4},
      // negative left: centred
      {opts(2, -1, 4), &ten, {2, 49, 7, 78}, 4},
  };
  for (const Case& c : cases) {
    const PickLayout l = PickLayout::compute(maxRow, maxCol, *c.items, 0, c.o, bar);
    SCOPED_TRACE(std::to_string(c.o.top.value_or(-99)) + "/" + std::to_string(c.o.left.value_or(-99)));
    EXPECT_EQ(l.rect.top, c.want.top);
    EXPECT_EQ(l.rect.left, c.want.left);
    EXPECT_EQ(l.rect.bottom, c.want.bottom);
    EXPECT_EQ(l.rect.right, c.want.right);
    EXPECT_EQ(l.dataRows, c.dataRows);
  }
}

TEST(PickLayoutTest, BarScrollKeysAndAnchorNearTheBottom) {
  EXPECT_EQ(PickLayout::barText("5\xA7" "24", 10, 10, "", "13"), "5\xA7" "24\xA7" "13");
  EXPECT_EQ(PickLayout::barText("5\xA7" "24", 11, 10, "-3", "13"), "5\xA7" "24\xA7" "18\xA7" "3\xA7" "31\xA7" "30\xA7-3");
  PickOptions o;
  o.anchor = PickAnchor{32, 40, "c"};
  const std::vector<std::string> items{"a", "b", "C1", "c2"};
  const PickLayout l = PickLayout::compute(34, 127, items, 0, o, {"5\xA7" "24", "", "13"});
  EXPECT_EQ(l.start, 3);
  EXPECT_EQ(l.rect.left, 40);
  EXPECT_EQ(l.rect.bottom + 1, 34);  // moved up: the shadow on the last row
  EXPECT_EQ(l.dataRows, 4);
  // the bar widens a narrow list
  const PickLayout narrow = PickLayout::compute(34, 127, {"a"}, 0, PickOptions{}, {"5\xA7" "24", "", "13"});
  EXPECT_GE(narrow.width, KeyBar::build(KeyList::parse(narrow.bar)).length());
  EXPECT_GT(narrow.width, 1);
}

}  // namespace
}  // namespace kob::forms::test
