// The terminal renderer: checked by replaying its output on a small terminal
// emulator and by counting what it sends for changed cells.
#include <gtest/gtest.h>

#include <random>

#include "platform/console/glyphs.h"
#include "platform/console/term_renderer.h"

namespace kob {
namespace {

// Just enough of a terminal to replay what the renderer sends: cursor
// positioning (H, C, D), 24-bit colours, clear screen, cursor visibility and
// shape, UTF-8 text with autowrap off.
struct FakeTerminal {
  // One replayed cell. A cell never written keeps a blank and the same light grey on black that an
  // SGR 0 reset sets.
  struct TermCell {
    char32_t glyph = U' ';
    Rgb fg{170, 170, 170}, bg{0, 0, 0};
  };
  // The grid is fixed at construction: rows * cols cells, row-major, reached through at().
  int rows, cols;
  std::vector<TermCell> grid;
  // Cursor, zero-based. H converts it from one-based parameters. C and D move col without
  // clamping, so it can leave the grid; feed() then reports the next glyph.
  int row = 0, col = 0;
  // The colours stamped on each glyph written. Only the 'm' sequences change them.
  Rgb fg{170, 170, 170}, bg{0, 0, 0};
  bool cursorVisible = true;
  int cursorStyle = 0;
  // Counts each escape, and each SGR parameter, that escape() does not understand. The tests
  // expect it to stay zero.
  int unknown = 0;

  FakeTerminal(int r, int c) : rows(r), cols(c), grid(static_cast<size_t>(r) * c) {}
  // No bounds check: feed() and shows() stay inside the grid before calling it.
  TermCell& at(int r, int c) { return grid[static_cast<size_t>(r) * cols + c]; }

  // Walks the bytes. An ESC hands the rest to escape(), which returns the index after the
  // sequence; any other byte starts one UTF-8 character, written at the cursor in the current
  // colours.
  void feed(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      if (b == 0x1b) {
        i = escape(s, i + 1);
        continue;
      }
      // Sequence length from the lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
      // otherwise four.
      size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      // Keeps the lead byte's payload bits. For a two-byte lead, 0x3F >> 1 = 0x1F keeps its low
      // five bits.
      char32_t cp = len == 1 ? b : b & (0x3F >> (len - 1));
      // Each continuation byte adds its low six bits.
      for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      i += len;
      // The renderer may send no control character other than ESC, so every glyph must be at least
      // 0x20.
      EXPECT_GE(cp, 0x20u);
      EXPECT_TRUE(row >= 0 && row < rows && col >= 0 && col < cols) << row << "," << col;
      if (row >= 0 && row < rows && col >= 0 && col < cols) at(row, col) = TermCell{cp, fg, bg};
      // Autowrap is off: at the last column the cursor stays put, so a further glyph there
      // overwrites the same cell.
      if (col < cols - 1) ++col;
    }
  }

  // i points just past ESC. Anything but '[' counts as unknown and skips one byte. A CSI gathers
  // parameter bytes until a final byte in 0x40..0x7E.
  size_t escape(const std::string& s, size_t i) {
    if (i >= s.size() || s[i] != '[') {
      ++unknown;
      return i + 1;
    }
    ++i;
    std::string params;
    while (i < s.size() && (s[i] < 0x40 || s[i] > 0x7E)) params.push_back(s[i++]);
    // The final byte picks the action. The parameters become numbers, with -1 for an empty field,
    // so ";5" gives {-1, 5}.
    char f = s[i++];
    std::vector<int> p;
    {
      int cur = -1;
      for (char c : params) {
        // Digits build the current number. Characters other than digits and ';', such as '?', are
        // skipped here.
        if (c >= '0' && c <= '9') cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
        else if (c == ';') p.push_back(cur), cur = -1;
      }
      // The last field is always pushed, so empty parameters give {-1}.
      p.push_back(cur);
    }
    // Parameter k, or def when it is missing or empty. A bare "\x1b[H" therefore goes to row 0,
    // col 0.
    auto arg = [&](size_t k, int def) { return k < p.size() && p[k] >= 0 ? p[k] : def; };
    // Private-mode sequences: only ?25 changes state, where 'h' shows the cursor and any other
    // final hides it. Other modes pass without counting as unknown.
    if (!params.empty() && params[0] == '?') {
      if (params == "?25") cursorVisible = f == 'h';
      return i;
    }
    switch (f) {
      // One-based to zero-based: "\x1b[3;11H" puts the cursor at row 2, col 10.
      case 'H': row = arg(0, 1) - 1; col = arg(1, 1) - 1; break;
      case 'C': col += arg(0, 1); break;
      case 'D': col -= arg(0, 1); break;
      case 'J':
        // Only mode 2 clears, filling every cell with blanks in the current colours. Other J modes
        // change nothing.
        if (arg(0, 0) == 2) grid.assign(grid.size(), TermCell{U' ', fg, bg});
        break;
      case 'q': cursorStyle = arg(0, 0); break;
      case 'm':
        // Each SGR parameter in turn. 0 resets the colours. 38 or 48 followed by 2 and three
        // values sets a 24-bit foreground or background and skips those four extra parameters.
        // Anything else counts as unknown.
        for (size_t k = 0; k < p.size(); ++k) {
          int v = arg(k, 0);
          if (v == 0) fg = {170, 170, 170}, bg = {0, 0, 0};
          else if ((v == 38 || v == 48) && arg(k + 1, 0) == 2 && k + 4 < p.size()) {
            Rgb c{static_cast<uint8_t>(arg(k + 2, 0)), static_cast<uint8_t>(arg(k + 3, 0)),
                  static_cast<uint8_t>(arg(k + 4, 0))};
            (v == 38 ? fg : bg) = c;
            k += 4;
          } else {
            ++unknown;
          }
        }
        break;
      default: ++unknown; break;
    }
    return i;
  }

  // Whether the terminal shows the screen's cells (those that fit).
  ::testing::AssertionResult shows(const Screen& s) {
    for (int r = 0; r < std::min(rows, s.rows()); ++r)
      for (int c = 0; c < std::min(cols, s.cols()); ++c) {
        Cell want = s.cell(r, c);
        const TermCell& got = at(r, c);
        if (got.glyph != want.glyph || !(got.fg == s.palette().get(want.attr & 15)) ||
            !(got.bg == s.palette().get(want.attr >> 4)))
          return ::testing::AssertionFailure() << "cell " << r << "," << c << " differs";
      }
    return ::testing::AssertionSuccess();
  }
};

// The first frame sends every cell, 10 * 40 = 400. The same frame again sends nothing. Then one,
// two and one changed cells make 4.
TEST(TermRenderer, FirstFrameIsWholeThenOnlyChanges) {
  Screen s(10, 40);
  s.clear(0x17);
  s.drawBox(1, 1, 8, 30, 2, 0x1F);
  s.write(3, 3, "Totale \xE0 saldo", 0x1E);
  TermRenderer r;
  r.setTerminalSize(10, 40);
  FakeTerminal t(10, 40);
  std::string out;
  r.render(s, out);
  EXPECT_EQ(r.lastChangedCells(), 400);
  t.feed(out);
  EXPECT_TRUE(t.shows(s));
  EXPECT_EQ(t.unknown, 0);

  out.clear();
  r.render(s, out);
  EXPECT_EQ(out, "");  // nothing changed, cursor hidden: nothing sent
  EXPECT_EQ(r.lastChangedCells(), 0);

  s.write(3, 10, "\xC8", 0x1E);  // "È"
  s.write(7, 20, "xy", 0x4F);
  s.writeGlyphs(0, 39, U"█", 0x0E);
  out.clear();
  r.render(s, out);
  EXPECT_EQ(r.lastChangedCells(), 4);
  // Far under a repaint, so only the changed cells went out.
  EXPECT_LT(out.size(), 120u);
  t.feed(out);
  EXPECT_TRUE(t.shows(s));
}

// Counts the 'm' finals. The text written contains no 'm', so each one ends a colour sequence, and
// six cells of one attribute need only one.
TEST(TermRenderer, ColoursAreSentOnlyWhenTheyChange) {
  Screen s(3, 20);
  TermRenderer r;
  r.setTerminalSize(3, 20);
  std::string out;
  r.render(s, out);
  out.clear();
  s.write(1, 2, "abcdef", 0x1F);  // one colour run
  r.render(s, out);
  size_t sgr = 0;
  for (size_t p = out.find("m"); p != std::string::npos; p = out.find("m", p + 1)) ++sgr;
  EXPECT_EQ(sgr, 1u) << out;
  // Palette 15 as foreground and palette 1 as background, both in a single sequence.
  EXPECT_NE(out.find("\x1b[38;2;255;255;255;48;2;0;0;170m"), std::string::npos) << out;
  EXPECT_NE(out.find("abcdef"), std::string::npos);
  // Only the background changes: only the background is sent.
  out.clear();
  // Attribute 0x4F keeps foreground 15 and moves the background from entry 1 to entry 4.
  s.recolour(1, 2, 1, 7, 0x4F);
  r.render(s, out);
  EXPECT_NE(out.find("\x1b[48;2;170;0;0m"), std::string::npos) << out;
  EXPECT_EQ(out.find("38;2"), std::string::npos) << out;
}

// After its glyph the cursor stands one column further on. So 'b' at column 14 needs 3C from 11,
// and 'c' at 90 needs 75C from 15. No colour sequence is expected, since 0x07 is already in
// effect.
TEST(TermRenderer, ShortCursorMovesOnARow) {
  Screen s(3, 100);
  TermRenderer r;
  r.setTerminalSize(3, 100);
  std::string out;
  r.render(s, out);
  out.clear();
  s.write(2, 10, "a", 0x07);
  s.write(2, 14, "b", 0x07);
  s.write(2, 90, "c", 0x07);
  r.render(s, out);
  // The literal is split because a \x escape would also swallow the hex digits 'b' and 'c' that
  // follow.
  EXPECT_EQ(out, "\x1b[3;11Ha\x1b[3C" "b\x1b[75C" "c");
}

// Changing one palette entry resends all 4 * 10 = 40 cells, including those that do not use entry
// 7.
TEST(TermRenderer, PaletteChangeRepaintsEverything) {
  Screen s(4, 10);
  s.write(0, 0, "palette", 0x07);
  TermRenderer r;
  r.setTerminalSize(4, 10);
  FakeTerminal t(4, 10);
  std::string out;
  r.render(s, out);
  t.feed(out);
  out.clear();
  s.setPaletteColour(7, Rgb{224, 224, 224});
  r.render(s, out);
  EXPECT_EQ(r.lastChangedCells(), 40);
  t.feed(out);
  EXPECT_TRUE(t.shows(s));
  EXPECT_EQ(t.at(0, 0).fg, (Rgb{224, 224, 224}));
}

// Only the 5 * 80 overlap is sent at first, so row 9, column 120 stays unsent. Growing the
// terminal to 12 * 130 resends all 10 * 128 screen cells and nothing outside them.
TEST(TermRenderer, SmallTerminalIsClippedAndResizeRepaints) {
  Screen s(10, 128);
  s.clear(0x17);
  s.write(9, 120, "fine", 0x1F);
  TermRenderer r;
  r.setTerminalSize(5, 80);
  FakeTerminal small(5, 80);
  std::string out;
  r.render(s, out);
  EXPECT_EQ(r.lastChangedCells(), 5 * 80);
  small.feed(out);
  EXPECT_TRUE(small.shows(s));
  r.setTerminalSize(12, 130);
  FakeTerminal big(12, 130);
  out.clear();
  r.render(s, out);
  EXPECT_EQ(r.lastChangedCells(), 10 * 128);
  big.feed(out);
  EXPECT_TRUE(big.shows(s));
  EXPECT_EQ(big.at(9, 120).glyph, U'f');
}

// The cursor starts hidden. kBlock gives style 2 and kUnderline style 4. After drawing, the
// renderer leaves the cursor at the screen's cursor position.
TEST(TermRenderer, CursorShapeAndPosition) {
  Screen s(5, 20);
  TermRenderer r;
  r.setTerminalSize(5, 20);
  FakeTerminal t(5, 20);
  std::string out;
  r.render(s, out);
  t.feed(out);
  EXPECT_FALSE(t.cursorVisible);
  s.setCursor(2, 7);
  s.setCursorShape(CursorShape::kBlock);
  out.clear();
  r.render(s, out);
  t.feed(out);
  EXPECT_TRUE(t.cursorVisible);
  EXPECT_EQ(t.cursorStyle, 2);
  EXPECT_EQ(t.row, 2);
  EXPECT_EQ(t.col, 7);
  s.setCursorShape(CursorShape::kUnderline);
  s.write(0, 0, "x", 0x07);
  out.clear();
  r.render(s, out);
  t.feed(out);
  EXPECT_EQ(t.cursorStyle, 4);
  EXPECT_EQ(t.row, 2);  // back to the cursor after drawing
  EXPECT_EQ(t.col, 7);
  EXPECT_TRUE(t.cursorVisible);
  // The visible cursor is hidden while cells are drawn.
  EXPECT_EQ(out.find("\x1b[?25l"), 0u) << out;
  // Moving the cursor alone sends only the move.
  s.setCursor(2, 9);
  out.clear();
  r.render(s, out);
  // A move on the same row goes relative: two columns forward from column 7.
  EXPECT_EQ(out, "\x1b[2C");
  s.setCursorShape(CursorShape::kHidden);
  out.clear();
  r.render(s, out);
  t.feed(out);
  EXPECT_FALSE(t.cursorVisible);
}

// 20 rounds of 200 random puts. Glyphs are half from CP437 bytes 0xB0..0xDF and half capital
// letters, with random attributes. The fixed seed makes every run identical.
TEST(TermRenderer, RandomUpdatesReplayExactlyAndCostByChangedCells) {
  Screen s(35, 128);
  s.clear(0x17);
  TermRenderer r;
  r.setTerminalSize(35, 128);
  FakeTerminal t(35, 128);
  std::string out;
  r.render(s, out);
  t.feed(out);
  std::mt19937 rng(7);
  size_t bytes = 0;
  int cells = 0;
  for (int round = 0; round < 20; ++round) {
    for (int k = 0; k < 200; ++k) {
      int row = static_cast<int>(rng() % 35), col = static_cast<int>(rng() % 128);
      char32_t g = (rng() % 2) ? glyph::fromCp437(static_cast<unsigned char>(0xB0 + rng() % 48))
                               : static_cast<char32_t>('A' + rng() % 26);
      s.put(row, col, Cell{g, static_cast<uint8_t>(rng() % 256)});
    }
    out.clear();
    r.render(s, out);
    bytes += out.size();
    cells += r.lastChangedCells();
    t.feed(out);
    ASSERT_TRUE(t.shows(s)) << round;
  }
  // Below 4000 because repeated positions and unchanged puts are not sent.
  EXPECT_GT(cells, 20 * 150);
  // Each changed cell costs a move, at most one colour change and a glyph.
  EXPECT_LT(static_cast<double>(bytes) / cells, 50.0);
  EXPECT_EQ(t.unknown, 0);
}

}  // namespace
}  // namespace kob
