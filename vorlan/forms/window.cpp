// The framed window: geometry, drawing, hit test and closing.
#include "vorlan/forms/window.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/message_text.h"

namespace kob::forms {
namespace {

// Rows a header or footer takes: the border alone without text, else the
// border, its lines and the separator.
int bandRows(const std::string& text) {
  // No header or footer text leaves just the border row. Otherwise each "|" adds one line, plus
  // the border and the separator. For example, "A|B" has one "|", so it takes 1 + 3 = 4 rows:
  // border, two text lines, separator.
  if (text.empty()) return 1;
  return static_cast<int>(std::count(text.begin(), text.end(), '|')) + 3;
}

}  // namespace

// The frame is built around the asked-for client area and clamped to the screen, and the client
// area is then taken back from the clamped frame, so clamping moves or shrinks it. Example: top 5,
// left 10, cols 40, rows 6, header "Titolo" give headRows 3 and footRows 1. The frame is rows
// 2..11 and columns 9..50, and the client area is rows 5..10 and columns 10..49 (6 × 40).
void Window::computeGeometry(const Screen& screen, const WindowSpec& desc) {
  header_ = desc.header;
  footer_ = desc.footer;
  int width = desc.cols;
  // The client width grows to fit the longest header or footer line.
  if (!header_.empty()) width = std::max(width, longestLine(splitAt(header_, '|')));
  if (!footer_.empty()) width = std::max(width, longestLine(splitAt(footer_, '|')));
  WindowGeometry& g = geo_;
  g.style = desc.style;
  g.colour = desc.colour;
  g.headRows = bandRows(header_);
  g.footRows = bandRows(footer_);
  g.boxTop = std::max(desc.top - g.headRows, 0);
  g.boxLeft = std::max(desc.left - 1, 0);
  g.boxRight = std::min(g.boxLeft + width + 1, screen.maxCol());
  g.boxBottom = std::min(g.boxTop + desc.rows + g.headRows + g.footRows - 1, screen.maxRow());
  g.top = g.boxTop + g.headRows;
  g.left = g.boxLeft + 1;
  g.bottom = g.boxBottom - g.footRows;
  g.right = g.boxRight - 1;
  g.rows = g.bottom - g.top + 1;
  g.cols = g.right - g.left + 1;
}

void Window::init(Runtime& rt, const WindowSpec& desc) {
  Screen& screen = rt.service<Console>().screen();
  computeGeometry(screen, desc);
  const WindowGeometry& g = geo_;
  // The save covers one row below and two columns right of the frame, where the shadow falls. It
  // must come before any drawing, so that close() restores what was there.
  saved_ = screen.save(g.boxTop, g.boxLeft, g.boxBottom + 1, g.boxRight + 2);
  Screen::Batch batch(screen);
  screen.drawBox(g.boxTop, g.boxLeft, g.boxBottom, g.boxRight, g.style, g.colour, desc.borderOnly);
  screen.shadow(g.boxTop, g.boxLeft, g.boxBottom, g.boxRight, 0x08);
  drawTexts(screen);
  const uint8_t boxes = rt.service<ColourSlots>().slot(21);
  // The three cells sit on the top border just left of the corner (columns boxRight-3 ..
  // boxRight-1), drawn in colour slot 21 rather than the frame colour.
  const char32_t closeBoxes[] = {U'?', glyph::kV, U'X'};
  screen.writeGlyphs(g.boxTop, g.boxRight - 3, std::u32string_view(closeBoxes, 3), boxes);
}

// The separator is drawn with tee pieces on the side borders and the top-edge piece across every
// client column.
void Window::drawSeparator(Screen& screen, int row) const {
  const glyph::FramePieces p = glyph::frameStyle(geo_.style);
  screen.put(row, geo_.boxLeft, Cell{p[glyph::FramePieces::kTeeLeft], geo_.colour});
  for (int c = geo_.left; c <= geo_.right; ++c) screen.put(row, c, Cell{p[glyph::FramePieces::kTop], geo_.colour});
  screen.put(row, geo_.boxRight, Cell{p[glyph::FramePieces::kTeeRight], geo_.colour});
}

// Header lines start just under the top border and end above the separator at top - 1. Footer
// lines start under the separator at bottom + 1, matching the row counts from bandRows.
void Window::drawTexts(Screen& screen) const {
  const WindowGeometry& g = geo_;
  if (!header_.empty()) {
    drawSeparator(screen, g.top - 1);
    int row = g.boxTop + 1;
    for (const std::string& line : splitAt(header_, '|')) screen.write(row++, g.left, line, g.colour);
  }
  if (!footer_.empty()) {
    drawSeparator(screen, g.bottom + 1);
    int row = g.bottom + 2;
    for (const std::string& line : splitAt(footer_, '|')) screen.write(row++, g.left, line, g.colour);
  }
}

// The order of checks matters. Border cells win over everything, and corners win over edges.
// Without a header, top - 1 is the top border row, so the header checks are never reached.
int Window::hitTest(int row, int col) const {
  const WindowGeometry& g = geo_;
  if (row < g.boxTop || row > g.boxBottom || col < g.boxLeft || col > g.boxRight) return hit::kOutside;
  if (row == g.boxTop) return col == g.boxLeft ? hit::kTopLeft : col == g.boxRight ? hit::kTopRight : hit::kTop;
  if (row == g.boxBottom)
    return col == g.boxLeft ? hit::kBottomLeft : col == g.boxRight ? hit::kBottomRight : hit::kBottom;
  if (col == g.boxLeft) return hit::kLeft;
  if (col == g.boxRight) return hit::kRight;
  if (row < g.top - 1) return hit::kHeader;
  if (row == g.top - 1) return hit::kHeaderSeparator;
  if (row == g.bottom + 1) return hit::kFooterSeparator;
  if (row > g.bottom + 1) return hit::kFooter;
  return hit::kClient;
}

// This uses the stored geometry, so values changed through geometry() take effect here. Texts,
// shadow and close boxes are not redrawn.
void Window::drawBorder(Runtime& rt, bool borderOnly) const {
  Screen& screen = rt.service<Console>().screen();
  screen.drawBox(geo_.boxTop, geo_.boxLeft, geo_.boxBottom, geo_.boxRight, geo_.style, geo_.colour, borderOnly);
}

// An empty saved box means the window was never drawn or is already closed. Clearing it afterwards
// makes isOpen() false and a second close a no-op.
void Window::close(Runtime& rt) {
  if (saved_.empty()) return;
  rt.service<Console>().screen().restore(saved_);
  saved_ = SavedBox{};
}

}  // namespace kob::forms
