// ALBOX: layout, colours and shadows of the buttons, and choosing a button
// by keys, letters and clicks.
#include <gtest/gtest.h>

#include "forms_fixture.h"
#include "vorlan/forms/alert.h"

namespace kob::forms::test {
namespace {

class AlertTest : public FormsTest {};

KeyEvent k(int code) { return KeyEvent{code}; }
KeyEvent click(int row, int col) { return KeyEvent{key::kLeftDown, 0, row, col}; }

TEST_F(AlertTest, LayoutColoursAndShadows) {
  paintBackground();
  const std::vector<Cell> before = cells();
  backend->key(key::kEnter);
  EXPECT_EQ(call("ALBOX", {txt("Procedere?"), num(2)}).asNumber(), 1);
  EXPECT_EQ(cells(), before);
  const Screen& s = firstWait();
  // 4 rows by 40 columns centred: client area from row 15, column 43
  EXPECT_EQ(s.cell(14, 42), (Cell{glyph::kTopLeft, 0xE0}));
  EXPECT_EQ(s.cell(19, 83), (Cell{glyph::kBottomRight, 0xE0}));
  EXPECT_EQ(rowSlice(s, 15, 43, 40), "               Procedere?");
  EXPECT_EQ(s.attrAt(15, 58), 0xE0);
  // buttons on row 17, centred on the screen: (128 - 18) / 2 = 55
  EXPECT_EQ(rowSlice(s, 17, 55, 8), "<  No  >");
  EXPECT_EQ(s.attrAt(17, 55), 0xF0);  // selected: slot 20
  EXPECT_EQ(rowSlice(s, 17, 65, 8), "   Si");
  EXPECT_EQ(s.attrAt(17, 65), 0x70);  // slot 21
  EXPECT_EQ(s.cell(17, 63), (Cell{glyph::kLowerHalf, 0xE0}));
  EXPECT_EQ(s.cell(17, 73), (Cell{glyph::kLowerHalf, 0xE0}));
  EXPECT_EQ(s.cell(18, 55), (Cell{U' ', 0xE0}));
  for (int c = 56; c <= 63; ++c) EXPECT_EQ(s.cell(18, c), (Cell{glyph::kUpperHalf, 0xE0})) << c;
  for (int c = 66; c <= 73; ++c) EXPECT_EQ(s.cell(18, c), (Cell{glyph::kUpperHalf, 0xE0})) << c;
  EXPECT_EQ(s.cell(17, 64), (Cell{U' ', 0xE0}));
  EXPECT_EQ(backend->beeps(), 1);  // the exclamation sound
}

TEST_F(AlertTest, ChoosingButtons) {
  struct Case {
    std::vector<Value> args;
    std::vector<KeyEvent> keys;
    int result;
    int beeps;
  };
  const Value two = num(2), three = num(3);
  const Case cases[] = {
      {{txt("a"), two}, {k(key::kEnter)}, 1, 1},
      {{txt("a"), two}, {k(key::kRight), k(key::kEnter)}, 2, 1},
      {{txt("a"), two}, {k(key::kTab), k(key::kEnter)}, 2, 1},
      {{txt("a"), two}, {k(key::kLeft), k(key::kEnter)}, 2, 1},  // from the first to the last
      {{txt("a"), two}, {k(key::kRight), k(key::kTab), k(key::kEnter)}, 1, 1},
      {{txt("a"), two}, {k(key::kShiftTab), k(key::kShiftTab), k(key::kEnter)}, 1, 1},
      {{txt("a"), two}, {k('S')}, 2, 1},
      {{txt("a"), two}, {k('s')}, 2, 1},
      {{txt("a"), two}, {k('n')}, 1, 1},
      {{txt("a"), two}, {k('x'), k(key::kEsc), k(key::kEnter)}, 1, 1},  // Esc does nothing
      {{txt("a"), two}, {click(17, 67)}, 2, 1},
      {{txt("a"), two}, {click(17, 55)}, 1, 1},
      {{txt("a"), two}, {click(17, 64), click(0, 0), k(key::kEnter)}, 1, 3},
      {{txt("a"), two, two}, {k(key::kEnter)}, 2, 1},
      {{txt("a"), two, num(5)}, {k(key::kEnter)}, 1, 1},
      {{txt("a"), three}, {k('I')}, 3, 1},
      {{txt("a"), three}, {k(key::kLeft), k(key::kEnter)}, 3, 1},
      {{txt("a"), num(1)}, {k('o')}, 1, 1},
      {{txt("a")}, {k(key::kEnter)}, 1, 1},
      {{txt("a"), Value::logical(true)}, {k(key::kRight), k(key::kEnter)}, 1, 1},
      {{txt("a"), txt("Salva\xA7" "Annulla\xA7" "Esci")}, {k('e')}, 3, 1},
      {{txt("a"), txt("Salva\xA7" "Annulla\xA7" "Esci")}, {k(key::kRight), k(key::kEnter)}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    for (const KeyEvent& e : c.keys) backend->event(e);
    const int beeps = backend->beeps();
    EXPECT_EQ(call("ALBOX", c.args).asNumber(), c.result);
    EXPECT_EQ(backend->beeps() - beeps, c.beeps);
    EXPECT_EQ(backend->scriptLeft(), 0u);
  }
}

TEST_F(AlertTest, OwnCaptionsAndSizes) {
  backend->key(key::kEnter);
  std::string text = "Riga uno\xA7Una riga molto piu' lunga delle altre, oltre quaranta colonne";
  call("ALBOX", {Value::text(text), txt("Salva\xA7" "Esci"), num(1), num(0x4F)});
  const Screen& s = firstWait();
  // as wide as the longest line (61), 5 rows; buttons "Salva", "Esci": (128 - 11) / 2 = 58
  const int width = 61, rows = 5;
  ASSERT_EQ(text.size() - 9, 61u);
  const int top = (34 - rows) / 2, left = (127 - width) / 2;
  EXPECT_EQ(s.cell(top - 1, left - 1), (Cell{glyph::kTopLeft, 0x4F}));
  EXPECT_EQ(s.glyphAt(top - 1, left + width), glyph::kTopRight);
  EXPECT_EQ(rowSlice(s, top + 1, left, width), std::string(text.substr(9)));
  const int row = top + rows - 2;
  EXPECT_EQ(rowSlice(s, row, 57, 7), "<Salva>");
  EXPECT_EQ(s.attrAt(row, 57), 0xF0);
  EXPECT_EQ(rowSlice(s, row, 65, 4), "Esci");
  EXPECT_EQ(s.cell(row, 69), (Cell{glyph::kLowerHalf, 0x40}));
}

TEST_F(AlertTest, RunningOutOfKeysFailsAtOnce) {
  paintBackground();
  const std::vector<Cell> before = cells();
  backend->key(key::kRight);
  EXPECT_THROW(call("ALBOX", {txt("Nessun tasto"), num(2)}), InputExhausted);
  EXPECT_EQ(cells(), before);
}

}  // namespace
}  // namespace kob::forms::test
