// The framed window: geometry, frame glyphs and colours, shadow, header and
// footer, hit codes, closing, and the class as expressions see it.
#include <gtest/gtest.h>

#include <array>

#include "forms_fixture.h"
#include "platform/lang/compiler.h"
#include "vorlan/forms/window.h"

namespace kob::forms::test {
namespace {

using P = glyph::FramePieces;

// The window tests need nothing beyond the shared forms fixture.
class WindowTest : public FormsTest {};

// Defaults give a window of style 1, with no header or footer, in colour 0x07.
WindowSpec desc(int top, int left, int cols, int rows, int style = 1, std::string header = "",
                std::string footer = "", uint8_t colour = 0x07) {
  return WindowSpec{top, left, cols, rows, style, std::move(header), std::move(footer), colour, false};
}

// headRows footRows style boxTop boxLeft boxBottom boxRight top bottom left right rows cols
WindowGeometry geo(std::array<int, 13> v) {
  // The 13 values follow the order in the comment above. The colour is fixed at 0x07 and never
  // compared.
  return WindowGeometry{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], 0x07};
}

TEST_F(WindowTest, GeometryFromClientAreaHeaderAndFooter) {
  struct Case {
    WindowSpec desc;
    WindowGeometry want;
  };
  // In the first case, a client area at 5,10 of 30x4 gives a box from row 4 to 9 and column 9 to
  // 40, one border on each side. A header "H1|H2" takes 4 rows (border, two lines, separator), and
  // a footer "F1" takes 3, so that box runs from row 6 to 17. When the box would start above row
  // 0, as with 1 minus 3 rows of header, the whole window moves down and the client top becomes 3.
  // On the right and bottom edges the client area is cut instead: 30x10 at 30,120 becomes 7x4.
  const Case cases[] = {
      {desc(5, 10, 30, 4), geo({1, 1, 1, 4, 9, 9, 40, 5, 8, 10, 39, 4, 30})},
      // one "|" in the header: top border, two lines, separator
      {desc(5, 10, 30, 4, 2, "Titolo|Sotto"), geo({4, 1, 2, 1, 9, 9, 40, 5, 8, 10, 39, 4, 30})},
      {desc(10, 20, 30, 5, 1, "H1|H2", "F1"), geo({4, 3, 1, 6, 19, 17, 50, 10, 14, 20, 49, 5, 30})},
      // a header wider than the client area widens the window
      {desc(5, 10, 30, 4, 1, std::string(40, 'x')), geo({3, 1, 1, 2, 9, 9, 50, 5, 8, 10, 49, 4, 40})},
      // clipped at the top-left corner and at the right and bottom edges
      {desc(1, 0, 10, 2, 1, "T"), geo({3, 1, 1, 0, 0, 5, 11, 3, 4, 1, 10, 2, 10})},
      {desc(30, 120, 30, 10), geo({1, 1, 1, 29, 119, 34, 127, 30, 33, 120, 126, 4, 7})},
  };
  for (const Case& c : cases) {
    Window w;
    w.init(rt, c.desc);
    const WindowGeometry& g = w.geometry();
    const WindowGeometry& e = c.want;
    SCOPED_TRACE(c.desc.header + " top " + std::to_string(c.desc.top));
    EXPECT_EQ(g.headRows, e.headRows);
    EXPECT_EQ(g.footRows, e.footRows);
    EXPECT_EQ(g.style, e.style);
    EXPECT_EQ(g.boxTop, e.boxTop);
    EXPECT_EQ(g.boxLeft, e.boxLeft);
    EXPECT_EQ(g.boxBottom, e.boxBottom);
    EXPECT_EQ(g.boxRight, e.boxRight);
    EXPECT_EQ(g.top, e.top);
    EXPECT_EQ(g.bottom, e.bottom);
    EXPECT_EQ(g.left, e.left);
    EXPECT_EQ(g.right, e.right);
    EXPECT_EQ(g.rows, e.rows);
    EXPECT_EQ(g.cols, e.cols);
    // Closing after each case puts the screen back for the next one.
    w.close(rt);
  }
}

TEST_F(WindowTest, DrawsFrameOfEachStyleWithShadowAndCloseBoxes) {
  // Every style from 0 to 4 is drawn on a painted background, so the shadow can be told apart from
  // blank cells.
  for (int style = 0; style <= 4; ++style) {
    paintBackground();
    const std::vector<Cell> before = cells();
    Window w;
    w.init(rt, desc(5, 10, 30, 4, style, "", "", 0x1E));
    const P p = glyph::frameStyle(style);
    const Screen& s = screen();
    SCOPED_TRACE(style);
    EXPECT_EQ(s.glyphAt(4, 9), p[P::kTopLeft]);
    EXPECT_EQ(s.glyphAt(4, 20), p[P::kTop]);
    EXPECT_EQ(s.glyphAt(4, 40), p[P::kTopRight]);
    EXPECT_EQ(s.glyphAt(6, 40), p[P::kRight]);
    EXPECT_EQ(s.glyphAt(9, 40), p[P::kBottomRight]);
    EXPECT_EQ(s.glyphAt(9, 20), p[P::kBottom]);
    EXPECT_EQ(s.glyphAt(9, 9), p[P::kBottomLeft]);
    EXPECT_EQ(s.glyphAt(6, 9), p[P::kLeft]);
    EXPECT_EQ(s.attrAt(4, 9), 0x1E);
    // blank inside in the window colour
    EXPECT_EQ(s.cell(6, 20), (Cell{U' ', 0x1E}));
    // "?", a vertical line and "X" from the right corner - 3, slot 21
    EXPECT_EQ(s.glyphAt(4, 37), U'?');
    EXPECT_EQ(s.glyphAt(4, 38), glyph::kV);
    EXPECT_EQ(s.glyphAt(4, 39), U'X');
    for (int c = 37; c <= 39; ++c) EXPECT_EQ(s.attrAt(4, c), 0x70);
    // shadow: attribute 8 below and right, glyphs kept
    EXPECT_EQ(s.cell(10, 11), (Cell{U'k', 0x08}));
    EXPECT_EQ(s.cell(5, 41), (Cell{U'f', 0x08}));
    EXPECT_EQ(s.cell(5, 42), (Cell{U'f', 0x08}));
    // Column 10 of row 10 is left of where the shadow row starts (boxLeft 9 + 2), so it keeps its
    // background attribute.
    EXPECT_EQ(s.attrAt(10, 10), before[10 * 128 + 10].attr);  // left of the shadow row
    w.close(rt);
    // Closing puts back every cell, shadow included.
    EXPECT_EQ(cells(), before);
  }
  // Style 1 uses the single-line corner and style 2 the double-line one.
  EXPECT_EQ(glyph::frameStyle(1)[P::kTopLeft], U'\u250C');
  EXPECT_EQ(glyph::frameStyle(2)[P::kTopLeft], U'\u2554');
}

TEST_F(WindowTest, HeaderAndFooterWithSeparators) {
  Window w;
  // With a client top of 10, the border is on row 6, the header lines on 7 and 8, and the
  // separator on 9. The footer separator is on 15, the footer line on 16 and the bottom border on
  // 17.
  w.init(rt, desc(10, 20, 30, 5, 2, "Intestazione|Seconda", "Piede", 0x30));
  const Screen& s = screen();
  const P p = glyph::frameStyle(2);
  EXPECT_EQ(rowSlice(s, 7, 20, 12), "Intestazione");
  EXPECT_EQ(rowSlice(s, 8, 20, 7), "Seconda");
  EXPECT_EQ(s.attrAt(7, 20), 0x30);
  EXPECT_EQ(s.glyphAt(9, 19), p[P::kTeeLeft]);
  EXPECT_EQ(s.glyphAt(9, 20), p[P::kTop]);
  EXPECT_EQ(s.glyphAt(9, 49), p[P::kTop]);
  EXPECT_EQ(s.glyphAt(9, 50), p[P::kTeeRight]);
  EXPECT_EQ(s.glyphAt(15, 19), p[P::kTeeLeft]);
  EXPECT_EQ(s.glyphAt(15, 50), p[P::kTeeRight]);
  EXPECT_EQ(rowSlice(s, 16, 20, 5), "Piede");
  EXPECT_EQ(s.glyphAt(17, 19), p[P::kBottomLeft]);
}

TEST_F(WindowTest, DegenerateSizesStayOnTheScreen) {
  paintBackground();
  const std::vector<Cell> before = cells();
  // The sizes tried are negative sizes, an unknown style, a position off the screen, and a
  // negative position whose header has more separators than text. Every one must still be clamped
  // inside the screen and restore it on close.
  const WindowSpec specs[] = {desc(0, 0, -5, -5), desc(0, 0, 0, 0, 7), desc(40, 140, 10, 10),
                              desc(-3, -3, 2, 1, 0, "|||", "|")};
  for (const WindowSpec& sp : specs) {
    Window w;
    w.init(rt, sp);
    const WindowGeometry& g = w.geometry();
    EXPECT_GE(g.boxTop, 0);
    EXPECT_GE(g.boxLeft, 0);
    EXPECT_LE(g.boxBottom, screen().maxRow());
    EXPECT_LE(g.boxRight, screen().maxCol());
    w.close(rt);
    EXPECT_EQ(cells(), before);
  }
}

TEST_F(WindowTest, HitCodes) {
  Window w;
  w.init(rt, desc(10, 20, 30, 5, 1, "H1|H2", "F1"));
  struct Case {
    int row, col, code;
  };
  // The border codes go clockwise from -1 at the top-left corner to -8 on the left side. The
  // header lines give -5122, the header separator -5124, the client area -5121, the footer
  // separator -5125 and the footer line -5123. Cells just outside the box give 0.
  const Case cases[] = {
      {5, 30, 0},       {6, 19, -1},      {6, 30, -2},      {6, 50, -3},     {10, 50, -4},
      {17, 50, -5},     {17, 30, -6},     {17, 19, -7},     {10, 19, -8},    {7, 30, -5122},
      {8, 20, -5122},   {9, 30, -5124},   {10, 20, -5121},  {14, 49, -5121}, {15, 30, -5125},
      {16, 30, -5123},  {18, 30, 0},      {10, 51, 0},      {10, 18, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(w.hitTest(c.row, c.col), c.code) << c.row << "," << c.col;
  Window plain;
  // With no header or footer, the border sits directly on row 24 and row 28.
  plain.init(rt, desc(25, 20, 10, 3));
  EXPECT_EQ(plain.hitTest(24, 25), -2);
  EXPECT_EQ(plain.hitTest(25, 25), -5121);
  EXPECT_EQ(plain.hitTest(27, 25), -5121);
  EXPECT_EQ(plain.hitTest(28, 25), -6);
}

TEST_F(WindowTest, DrawBorderAndSingleClose) {
  Window w;
  w.init(rt, desc(5, 10, 20, 4, 1, "", "", 0x1F));
  screen().write(6, 12, "dentro", 0x4F);
  // Passing true redraws only the frame and keeps the client text. Passing false also blanks the
  // client area in the window colour, 0x1F.
  w.drawBorder(rt, true);
  EXPECT_EQ(rowSlice(screen(), 6, 12, 6), "dentro");
  w.drawBorder(rt, false);
  EXPECT_EQ(screen().cell(6, 12), (Cell{U' ', 0x1F}));
  w.close(rt);
  EXPECT_FALSE(w.isOpen());
  screen().write(6, 12, "dopo", 0x07);
  w.close(rt);  // a second close leaves the screen alone
  EXPECT_EQ(rowSlice(screen(), 6, 12, 4), "dopo");
}

TEST_F(WindowTest, ClassFromExpressions) {
  // New is given no colour, so the window takes the standard colour, which shows up as nColor
  // 0x17.
  rt.service<ColourSlots>().setStandard(0x17);
  evaluate(rt, "w := VRL_WIN():New(10, 20, 30, 5, 1, 'H1|H2', 'F1')");
  struct Case {
    const char* expr;
    double value;
  };
  const Case cases[] = {{"w:nHeadRows", 4}, {"w:nFootRows", 3}, {"w:nStyle", 1},    {"w:nBoxTop", 6},
                        {"w:nBoxLeft", 19}, {"w:nBoxBottom", 17}, {"w:nBoxRight", 50}, {"w:nTop", 10},
                        {"w:nBottom", 14},  {"w:nLeft", 20},    {"w:nRight", 49},   {"w:nRows", 5},
                        {"w:nCols", 30},    {"w:nColor", 0x17}, {"w:HitTest(6, 19)", -1}};
  for (const Case& c : cases) EXPECT_EQ(evaluate(rt, c.expr).asNumber(), c.value) << c.expr;
  EXPECT_EQ(evaluate(rt, "w:cHeader").asText(), "H1|H2");
  EXPECT_EQ(evaluate(rt, "w:cFooter").asText(), "F1");
  // cScreen holds the saved screen while the window is open and is empty once it is closed.
  EXPECT_FALSE(evaluate(rt, "w:cScreen").asText().empty());
  con.setMousePos(12, 30);
  // Without arguments, HitTest uses the mouse position. Row 12, column 30 lies in the client area.
  EXPECT_EQ(evaluate(rt, "w:HitTest()").asNumber(), -5121);
  EXPECT_EQ(screen().glyphAt(6, 19), glyph::kTopLeft);
  evaluate(rt, "w:Close()");
  // Close puts back the fixture's blank cell in attribute 0x07.
  EXPECT_EQ(screen().cell(6, 19), (Cell{U' ', 0x07}));
  EXPECT_EQ(evaluate(rt, "w:cScreen").asText(), "");
  // Init draws again with new arguments; the colour may be a colour text
  evaluate(rt, "w:Init(3, 3, 10, 2, 2, '', '', 'W+/R')");
  EXPECT_EQ(evaluate(rt, "w:nBoxTop").asNumber(), 2);
  EXPECT_EQ(screen().cell(2, 2), (Cell{glyph::frameStyle(2)[P::kTopLeft], 0x4F}));
  evaluate(rt, "w:nStyle := 1");
  // After the style is changed, DrawBorder redraws the frame with the single-line corner.
  evaluate(rt, "w:DrawBorder()");
  EXPECT_EQ(screen().glyphAt(2, 2), glyph::kTopLeft);
  evaluate(rt, "w:Close()");
}

}  // namespace
}  // namespace kob::forms::test
