// Terminal output of the screen: only changed cells, short cursor moves,
// colour changes only where the attribute changes.
#include "platform/console/term_renderer.h"

#include <algorithm>

#include "platform/core/codepage.h"

namespace kob {
namespace {

// Glyph given to every cell of a reset frame_; it lies beyond Unicode's range, so a screen cell
// holding a real character never equals it and is written on the next render.
constexpr char32_t kUnknown = 0xFFFFFFFF;

// Fills buf least significant digit first, then copies it out reversed: 205 gives "502" in buf and
// "205" in out. Zero is written as "0". A negative value writes nothing, since the loop runs only
// while v > 0.
void appendInt(std::string& out, int v) {
  char buf[12];
  int n = 0;
  if (v == 0) buf[n++] = '0';
  while (v > 0) {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  while (n > 0) out.push_back(buf[--n]);
}

// With lead "38;2;" and colour (255, 128, 0) this appends "38;2;255;128;0", the parameters of a
// 24-bit SGR colour.
void appendRgb(std::string& out, const char* lead, Rgb c) {
  out += lead;
  appendInt(out, c.r);
  out.push_back(';');
  appendInt(out, c.g);
  out.push_back(';');
  appendInt(out, c.b);
}

// Digit count used only to compare sequence lengths in moveTo; every value of 100 or more counts
// as 3.
int digits(int v) { return v >= 100 ? 3 : v >= 10 ? 2 : 1; }

}  // namespace

void TermRenderer::setTerminalSize(int rows, int cols) {
  if (rows == termRows_ && cols == termCols_) return;
  termRows_ = std::max(rows, 1);
  termCols_ = std::max(cols, 1);
  invalidate();
}

// Besides the frame, the cursor position, attribute and cursor shape become unknown (-1), so the
// next moveTo, setAttr and renderCursor send full sequences.
void TermRenderer::invalidate() {
  valid_ = false;
  curRow_ = curCol_ = curAttr_ = shownShape_ = -1;
}

// On the same row the relative move is chosen when it is shorter. From row 5, column 10 to column
// 13: 3 + 1 = 4 bytes for "\x1b[3C" against 4 + 1 + 2 = 7 for "\x1b[6;14H".
void TermRenderer::moveTo(int row, int col, std::string& out) {
  if (row == curRow_ && col == curCol_) return;
  // A relative move needs a known column; curCol_ is -1 after the last column is written.
  if (row == curRow_ && curCol_ >= 0) {
    int gap = col - curCol_;
    // CUF/CUB when shorter than a full position.
    if (3 + digits(gap > 0 ? gap : -gap) < 4 + digits(row + 1) + digits(col + 1)) {
      out += "\x1b[";
      // CUF and CUB default to 1, so a one-cell move is "\x1b[C" or "\x1b[D".
      if ((gap > 0 ? gap : -gap) != 1) appendInt(out, gap > 0 ? gap : -gap);
      out.push_back(gap > 0 ? 'C' : 'D');
      curCol_ = col;
      return;
    }
  }
  out += "\x1b[";
  appendInt(out, row + 1);
  // CUP defaults to column 1, so column 0 omits it: "\x1b[6H".
  if (col > 0) {
    out.push_back(';');
    appendInt(out, col + 1);
  }
  out.push_back('H');
  curRow_ = row;
  curCol_ = col;
}

// The low nibble indexes the foreground colour and the high nibble the background. Only the halves
// that differ are sent: going from 0x17 to 0x1E sends just the foreground. An unknown attribute
// (-1) sends both.
void TermRenderer::setAttr(uint8_t attr, const Palette& pal, std::string& out) {
  if (curAttr_ == attr) return;
  bool fg = curAttr_ < 0 || (curAttr_ & 0x0F) != (attr & 0x0F);
  bool bg = curAttr_ < 0 || (curAttr_ >> 4) != (attr >> 4);
  out += "\x1b[";
  if (fg) appendRgb(out, "38;2;", pal.get(attr & 0x0F));
  if (fg && bg) out.push_back(';');
  if (bg) appendRgb(out, "48;2;", pal.get(attr >> 4));
  out.push_back('m');
  curAttr_ = attr;
}

void TermRenderer::render(const Screen& screen, std::string& out) {
  if (frameRows_ != screen.rows() || frameCols_ != screen.cols() || !(palette_ == screen.palette())) valid_ = false;
  if (!valid_) {
    frameRows_ = screen.rows();
    frameCols_ = screen.cols();
    // frame_ follows the screen's own size and stride (frameCols_), not the terminal's, so
    // clipping changes nothing in it.
    frame_.assign(screen.cells().size(), Cell{kUnknown, 0});
    palette_ = screen.palette();
    curRow_ = curCol_ = curAttr_ = -1;
    out += "\x1b[0m\x1b[2J";
    valid_ = true;
  }
  lastChanged_ = 0;
  // A visible cursor is hidden while cells are drawn, so that it does not
  // run across the screen; renderCursor shows it again.
  const size_t mark = out.size();
  const bool cursorShown = shownShape_ > 0;
  const int rows = std::min(frameRows_, termRows_);
  const int cols = std::min(frameCols_, termCols_);
  const std::vector<Cell>& cells = screen.cells();
  for (int r = 0; r < rows; ++r) {
    const size_t base = static_cast<size_t>(r) * frameCols_;
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = cells[base + c];
      Cell& shown = frame_[base + c];
      if (cell == shown) continue;
      moveTo(r, c, out);
      setAttr(cell.attr, palette_, out);
      // C0 and C1 control codes are written as spaces, so that the terminal does not act on them.
      char32_t g = cell.glyph < 32 || (cell.glyph >= 0x7F && cell.glyph < 0xA0) ? U' ' : cell.glyph;
      cp1252::appendUtf8(out, g);
      shown = cell;
      ++lastChanged_;
      curCol_ = c + 1 < termCols_ ? c + 1 : -1;  // autowrap is off: the cursor stays on the last column
    }
  }
  // Setting shownShape_ to 0 makes renderCursor send the show sequence again.
  if (cursorShown && lastChanged_ > 0) {
    out.insert(mark, "\x1b[?25l");
    shownShape_ = 0;
  }
  renderCursor(screen, out);
}

void TermRenderer::renderCursor(const Screen& screen, std::string& out) {
  int shape = static_cast<int>(screen.cursorShape());
  int row = screen.cursorRow(), col = screen.cursorCol();
  // A cursor outside the terminal is hidden rather than moved there.
  if (row >= termRows_ || col >= termCols_) shape = 0;
  if (shape != shownShape_) {
    if (shape == 0) out += "\x1b[?25l";
    else out += shape == 2 ? "\x1b[2 q\x1b[?25h" : "\x1b[4 q\x1b[?25h";
    shownShape_ = shape;
  }
  if (shape != 0) moveTo(row, col, out);
}

}  // namespace kob
