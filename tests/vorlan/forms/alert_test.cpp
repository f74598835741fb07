// ALBOX: layout, colours and shadows of the buttons, and choosing a button
// by keys, letters and clicks.
#include <gtest/gtest.h>

#include "forms_fixture.h"
#include "vorlan/forms/message/alert.h"
#include "vorlan/forms/message/button_face.h"

namespace kob::forms::test {
namespace {

// Adds nothing to FormsTest; it gives the suite a name, and gtest builds a fresh fixture for each
// test below, so scripted events and snapshots never carry over between tests.
class AlertTest : public FormsTest {};

// Builds an event with only its key code set.
KeyEvent k(int code) { return KeyEvent{code}; }
// A left-button press at a screen row and column; the second field is left at 0.
KeyEvent click(int row, int col) { return KeyEvent{key::kLeftDown, 0, row, col}; }

TEST_F(AlertTest, LayoutColoursAndShadows) {
  paintBackground();
  // Taken before the call so the comparison afterwards shows that ALBOX puts back every cell it
  // drew over.
  const std::vector<Cell> before = cells();
  backend->key(key::kEnter);
  // Enter takes the button focused on opening; with two buttons that is the first one, "No", which
  // gives 1.
  EXPECT_EQ(call("ALBOX", {txt("Procedere?"), num(2)}).asNumber(), 1);
  EXPECT_EQ(cells(), before);
  // The screen as it stood at the first wait for a key, with the box still drawn.
  const Screen& s = firstWait();
  // 4 rows by 40 columns centred: client area from row 15, column 43
  EXPECT_EQ(s.cell(14, 42), (Cell{glyph::kTopLeft, 0xE0}));
  // The corners sit one cell outside the client area: rows 15–18 and columns 43–82 put them on
  // rows 14 and 19 and columns 42 and 83.
  EXPECT_EQ(s.cell(19, 83), (Cell{glyph::kBottomRight, 0xE0}));
  // The text is centred in the 40 columns, (40 - 10) / 2 = 15 blanks before it, and the slice is
  // compared without trailing blanks.
  EXPECT_EQ(rowSlice(s, 15, 43, 40), "               Procedere?");
  // Column 58 = 43 + 15, the first letter, in the box colour.
  EXPECT_EQ(s.attrAt(15, 58), 0xE0);
  // buttons on row 17, centred on the screen: (128 - 18) / 2 = 55
  EXPECT_EQ(rowSlice(s, 17, 55, 8), "►  No  ◄");
  EXPECT_EQ(s.attrAt(17, 55), ButtonLook::kFocus);  // selected: the focus of every box
  // The second button starts at 55 + 8 + 1 shadow + 1 gap = 65.
  EXPECT_EQ(rowSlice(s, 17, 65, 8), "   Si");
  EXPECT_EQ(s.attrAt(17, 65), 0x70);  // slot 21
  // Each button's shadow is a lower-half glyph in the column just after it on its own row: 63 and
  // 73.
  EXPECT_EQ(s.cell(17, 63), (Cell{glyph::kLowerHalf, 0xE0}));
  EXPECT_EQ(s.cell(17, 73), (Cell{glyph::kLowerHalf, 0xE0}));
  // On the row below, the shadow is shifted one column right: the button's first column stays
  // blank and upper halves run from its second column to its shadow column.
  EXPECT_EQ(s.cell(18, 55), (Cell{U' ', 0xE0}));
  for (int c = 56; c <= 63; ++c) EXPECT_EQ(s.cell(18, c), (Cell{glyph::kUpperHalf, 0xE0})) << c;
  for (int c = 66; c <= 73; ++c) EXPECT_EQ(s.cell(18, c), (Cell{glyph::kUpperHalf, 0xE0})) << c;
  // The gap between the first shadow and the second button stays blank.
  EXPECT_EQ(s.cell(17, 64), (Cell{U' ', 0xE0}));
  EXPECT_EQ(backend->beeps(), 1);  // the exclamation sound
}

TEST_F(AlertTest, ChoosingButtons) {
  // The arguments to ALBOX, the events queued before the call, the number it must return and the
  // beeps heard during it.
  struct Case {
    std::vector<Value> args;
    std::vector<KeyEvent> keys;
    int result;
    int beeps;
  };
  const Value two = num(2), three = num(3);
  // With the count 2, "No" is 1 and "Si" is 2. Left and Tab wrap round, letters choose by the
  // caption's first letter in either case, and unknown keys and Esc are ignored. A third argument
  // chooses the first focus; 5 is out of range and leaves it on the first. A click outside any
  // button beeps once more, so two such clicks plus the opening sound make 3. Text captions are
  // split at the 0xA7 byte, so 'e' picks "Esci", the third.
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
  // Each case queues its events before the call. A scriptLeft of 0 shows that ALBOX read every one
  // of them, so no leftover key reaches the next case.
  for (const Case& c : cases) {
    // The index of the case, taken by pointer difference, labels any failure.
    SCOPED_TRACE(std::to_string(&c - cases));
    for (const KeyEvent& e : c.keys) backend->event(e);
    // Read before the call, so only this call's beeps are counted.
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
  // The second line is what follows the first 9 bytes: "Riga uno" and the separator.
  ASSERT_EQ(text.size() - 9, 61u);
  // Worked: top = (34 - 5) / 2 = 14, left = (127 - 61) / 2 = 33.
  const int top = (34 - rows) / 2, left = (127 - width) / 2;
  EXPECT_EQ(s.cell(top - 1, left - 1), (Cell{glyph::kTopLeft, 0x4F}));
  EXPECT_EQ(s.glyphAt(top - 1, left + width), glyph::kTopRight);
  // The first line is on row top and the longer second line on top + 1, filling the whole width.
  EXPECT_EQ(rowSlice(s, top + 1, left, width), std::string(text.substr(9)));
  // The buttons sit on the second-to-last client row: 14 + 5 - 2 = 17.
  const int row = top + rows - 2;
  // "Salva" has no outer blanks, so the pointers are added around it; the face grows to 7 cells
  // and starts one column left of 58.
  EXPECT_EQ(rowSlice(s, row, 57, 7), "►Salva◄");
  EXPECT_EQ(s.attrAt(row, 57), ButtonLook::kFocus);
  EXPECT_EQ(rowSlice(s, row, 65, 4), "Esci");
  // "Esci" fills 65–68, so its shadow is at 69. The shadow takes the box colour's upper nibble
  // with a zero lower one: 0x4F gives 0x40, as 0xE0 gave 0xE0 above.
  EXPECT_EQ(s.cell(row, 69), (Cell{glyph::kLowerHalf, 0x40}));
}

// The frame of the only window on a blank screen: rows and columns of its
// corners, -1 when there is none.
struct AlertFrame {
  int top = -1, left = -1, bottom = -1, right = -1;
};

// Scans row by row for the first top-left corner. From there it takes the first top-right corner
// on the same row and the first bottom-left corner in the same column below. Any corner not found
// stays -1.
AlertFrame alertFrameOf(const Screen& s) {
  AlertFrame f;
  for (int r = 0; r < s.rows() && f.top < 0; ++r)
    for (int c = 0; c < s.cols() && f.top < 0; ++c)
      if (s.glyphAt(r, c) == glyph::kTopLeft) f = {r, c, -1, -1};
  // Without a top-left corner, right and bottom are not searched and all four stay -1.
  if (f.top < 0) return f;
  for (int c = f.left + 1; c < s.cols() && f.right < 0; ++c)
    if (s.glyphAt(f.top, c) == glyph::kTopRight) f.right = c;
  for (int r = f.top + 1; r < s.rows() && f.bottom < 0; ++r)
    if (s.glyphAt(r, f.left) == glyph::kBottomLeft) f.bottom = r;
  return f;
}

TEST_F(AlertTest, ButtonsSitInsideTheFrameForAnyCaptions) {
  struct Case {
    const char* text;
    const char* buttons;  // "§"-separated; the first is selected unless `selected`
    std::vector<std::string> drawn;  // as drawn (UTF-8), the selected one with its pointers
    int selected;
  };
  const Case cases[] = {
      {"\xA7" "Fattura elettronica gi\xE0 emessa\xA7", " Rigenera \xA7 Visualizza \xA7 Apri allegati \xA7 Esci ",
       {"►Rigenera◄", " Visualizza ", " Apri allegati ", " Esci "}, 1},
      {"Scegli", "Conferma registrazione\xA7" "Annulla modifiche\xA7" "Esci senza salvare",
       {"Conferma registrazione", "Annulla modifiche", "►Esci senza salvare◄"}, 3},
      {"Una riga di testo", "  Ok, procedi con la stampa  ", {"► Ok, procedi con la stampa ◄"}, 1},
      {"Procedere?", "   No   \xA7   Si   ", {"►  No  ◄", "   Si   "}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    // Cleared so the wait snapshot read below belongs to this case and not to an earlier one.
    backend->snapshots.clear();
    backend->key(key::kEnter);
    // Enter takes the focused button, so the result equals `selected` whenever the third argument
    // is honoured.
    EXPECT_EQ(call("ALBOX", {txt(c.text), txt(c.buttons), num(c.selected)}).asNumber(), c.selected);
    const Screen& s = firstWait();
    const AlertFrame f = alertFrameOf(s);
    ASSERT_GE(f.top, 0) << s.dumpText();
    ASSERT_GT(f.right, f.left) << s.dumpText();
    ASSERT_GT(f.bottom, f.top) << s.dumpText();
    // The whole frame is checked, so a button row wider than the box would break the bottom or
    // side edges.
    EXPECT_EQ(s.glyphAt(f.bottom, f.right), glyph::kBottomRight) << s.dumpText();
    for (int col = f.left + 1; col < f.right; ++col) EXPECT_EQ(s.glyphAt(f.bottom, col), glyph::kH) << col;
    for (int row = f.top + 1; row < f.bottom; ++row) {
      EXPECT_EQ(s.glyphAt(row, f.left), glyph::kV) << row << "\n" << s.dumpText();
      EXPECT_EQ(s.glyphAt(row, f.right), glyph::kV) << row << "\n" << s.dumpText();
    }
    // the buttons on the second-to-last row inside, their shadows too, centred
    int first = -1, last = -1;
    for (const std::string& face : c.drawn) {
      // Every face, the selected one with its pointers, must sit on the row two above the bottom
      // edge.
      auto [row, col] = findText(s, face);
      ASSERT_EQ(row, f.bottom - 2) << face << "\n" << s.dumpText();
      if (first < 0) first = col;
      int cells = 0;
      // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "►", three bytes,
      // takes one cell.
      for (char ch : face) cells += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
      last = col + cells - 1;
    }
    EXPECT_GT(first, f.left);
    // last + 1 is the shadow column of the last button, which must also fall inside the frame.
    EXPECT_LT(last + 1, f.right);  // the last shadow column
    // The left margin less the right margin; a difference of up to 3 either way still counts as
    // centred.
    const int margins = (first - f.left) - (f.right - last);
    EXPECT_LE(std::abs(margins), 3) << "left " << first - f.left << ", right " << f.right - last;
  }
}

TEST_F(AlertTest, RunningOutOfKeysFailsAtOnce) {
  paintBackground();
  const std::vector<Cell> before = cells();
  backend->key(key::kRight);
  // With only Right queued, ALBOX throws InputExhausted once the script is empty instead of
  // waiting, and the screen is still restored afterwards.
  EXPECT_THROW(call("ALBOX", {txt("Nessun tasto"), num(2)}), InputExhausted);
  EXPECT_EQ(cells(), before);
}

}  // namespace
}  // namespace kob::forms::test
