// The screen model: cells, drawing, reading back, saved boxes, cursor,
// palette and batched updates.
#include "platform/console/screen.h"

#include <algorithm>

#include "platform/console/glyphs.h"
#include "platform/core/codepage.h"

namespace kob {
namespace {

// Bytes below 32 and 0x7F take the box set's pictures; every other byte is read as Windows-1252.
char32_t textGlyph(unsigned char b) {
  if (b < 32 || b == 0x7F) return glyph::fromCp437(b);
  return cp1252::toUnicode(b);
}

// Only U+0020 is trimmed. An empty or all-blank line gives an empty string.
std::string trimmedUtf8(const std::u32string& s) {
  size_t end = s.find_last_not_of(U' ');
  std::string out;
  if (end == std::u32string::npos) return out;
  for (size_t i = 0; i <= end; ++i) cp1252::appendUtf8(out, s[i]);
  return out;
}

}  // namespace

// Sizes below 1 are raised to 1, so maxRow(), maxCol() and the cursor clamps always have a valid
// range.
Screen::Screen(int rows, int cols)
    : rows_(std::max(rows, 1)), cols_(std::max(cols, 1)),
      cells_(static_cast<size_t>(rows_) * cols_) {}

void Screen::resize(int rows, int cols) {
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  std::vector<Cell> next(static_cast<size_t>(rows) * cols);
  // The overlap is copied through at(), which still indexes with the old cols_. This is why rows_
  // and cols_ are assigned only after the copy; assigning them first would read the wrong cells.
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c) next[static_cast<size_t>(r) * cols + c] = at(r, c);
  rows_ = rows;
  cols_ = cols;
  cells_ = std::move(next);
  // The cursor is pulled onto the new last row or column if it now lies outside.
  cursorRow_ = std::min(cursorRow_, rows_ - 1);
  cursorCol_ = std::min(cursorCol_, cols_ - 1);
  changed();
}

// Bytes that fall off the screen are skipped, but col still advances. For example, "abc" at column
// -1 sets columns 0 and 1 and returns 2. Nothing is presented when no cell was written.
int Screen::write(int row, int col, std::string_view text, uint8_t attr) {
  bool any = false;
  for (unsigned char b : text) {
    if (inside(row, col)) {
      at(row, col) = Cell{textGlyph(b), attr};
      any = true;
    }
    ++col;
  }
  if (any) changed();
  return col;
}

int Screen::writeGlyphs(int row, int col, std::u32string_view glyphs, uint8_t attr) {
  bool any = false;
  for (char32_t g : glyphs) {
    if (inside(row, col)) {
      at(row, col) = Cell{g, attr};
      any = true;
    }
    ++col;
  }
  if (any) changed();
  return col;
}

void Screen::put(int row, int col, Cell cell) {
  if (!inside(row, col)) return;
  at(row, col) = cell;
  changed();
}

// The corners are clamped in place. It returns false when nothing remains, for example top 40 on a
// 35-row screen, or an inverted rectangle.
bool Screen::clip(int& top, int& left, int& bottom, int& right) const {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, rows_ - 1);
  right = std::min(right, cols_ - 1);
  return top <= bottom && left <= right;
}

void Screen::fill(int top, int left, int bottom, int right, Cell cell) {
  if (!clip(top, left, bottom, right)) return;
  for (int r = top; r <= bottom; ++r)
    std::fill(&at(r, left), &at(r, right) + 1, cell);
  changed();
}

void Screen::clear(uint8_t attr) { fill(0, 0, rows_ - 1, cols_ - 1, Cell{U' ', attr}); }

void Screen::clearRect(int top, int left, int bottom, int right, uint8_t attr) {
  fill(top, left, bottom, right, Cell{U' ', attr});
}

void Screen::recolour(int top, int left, int bottom, int right, uint8_t attr) {
  if (!clip(top, left, bottom, right)) return;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) at(r, c).attr = attr;
  changed();
}

void Screen::drawBox(int top, int left, int bottom, int right, int style, uint8_t attr, bool borderOnly) {
  // There is no clipping here; each put() clips its own cell.
  if (bottom < top || right < left) return;
  using P = glyph::FramePieces;
  const P f = glyph::frameStyle(style);
  // Inside the batch, the dozens of put() calls are presented once, when this function returns.
  Batch batch(*this);
  // The inside is blanked only when there is at least one interior row and column, that is, when
  // the box spans three or more cells each way.
  if (!borderOnly && bottom - top >= 2 && right - left >= 2)
    clearRect(top + 1, left + 1, bottom - 1, right - 1, attr);
  for (int c = left + 1; c < right; ++c) {
    put(top, c, Cell{f[P::kTop], attr});
    put(bottom, c, Cell{f[P::kBottom], attr});
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, Cell{f[P::kLeft], attr});
    put(r, right, Cell{f[P::kRight], attr});
  }
  // The edge loops skip the corners, so they are drawn here. On a one-row or one-column box the
  // later put() wins, so bottom and right pieces replace top and left ones.
  put(top, left, Cell{f[P::kTopLeft], attr});
  put(top, right, Cell{f[P::kTopRight], attr});
  put(bottom, left, Cell{f[P::kBottomLeft], attr});
  put(bottom, right, Cell{f[P::kBottomRight], attr});
}

void Screen::shadow(int top, int left, int bottom, int right, uint8_t attr) {
  Batch batch(*this);
  // Example: a box on rows 5..10 and columns 10..20 shades row 11 over columns 12..22, then rows
  // 6..11 over columns 21..22. The two strips overlap at row 11.
  recolour(bottom + 1, left + 2, bottom + 1, right + 2, attr);
  recolour(top + 1, right + 1, bottom + 1, right + 2, attr);
}

void Screen::scroll(int top, int left, int bottom, int right, int n, uint8_t attr) {
  if (!clip(top, left, bottom, right) || n == 0) return;
  int height = bottom - top + 1;
  // A shift as tall as the clipped rectangle, or taller, just blanks it.
  if (n >= height || -n >= height) {
    clearRect(top, left, bottom, right, attr);
    return;
  }
  if (n > 0) {
    // Moving up copies from the top down, so each source row is read before it is overwritten. For
    // example, n = 2 on rows 0..4 moves rows 2..4 to rows 0..2 and then blanks rows 3..4.
    for (int r = top; r <= bottom - n; ++r) std::copy(&at(r + n, left), &at(r + n, right) + 1, &at(r, left));
    clearRect(bottom - n + 1, left, bottom, right, attr);
  } else {
    // Moving down copies from the bottom up for the same reason; here r + n is the row |n| above
    // r.
    for (int r = bottom; r >= top - n; --r) std::copy(&at(r + n, left), &at(r + n, right) + 1, &at(r, left));
    clearRect(top, left, top - n - 1, right, attr);
  }
  changed();
}

Cell Screen::cell(int row, int col) const { return inside(row, col) ? at(row, col) : Cell{}; }

std::string Screen::textCp1252(int row, int col, int len) const {
  // A negative len means up to the end of the row. Columns outside the screen still give a byte,
  // through cell()'s default.
  if (len < 0) len = cols_ - col;
  std::string out;
  out.reserve(static_cast<size_t>(std::max(len, 0)));
  for (int c = col; c < col + len; ++c) out.push_back(static_cast<char>(glyph::plainByte(cell(row, c).glyph)));
  return out;
}

std::string Screen::rowText(int row) const { return dumpRect(row, 0, row, cols_ - 1); }

std::string Screen::dumpText() const { return dumpRect(0, 0, rows_ - 1, cols_ - 1); }

// There is no clipping: rows and columns outside the screen read as cell()'s default. A newline
// goes only between rows, never after the last one.
std::string Screen::dumpRect(int top, int left, int bottom, int right) const {
  std::string out;
  for (int r = top; r <= bottom; ++r) {
    std::u32string line;
    for (int c = left; c <= right; ++c) line.push_back(cell(r, c).glyph);
    if (r > top) out.push_back('\n');
    out += trimmedUtf8(line);
  }
  return out;
}

std::string Screen::dumpAttrs(int top, int left, int bottom, int right) const {
  // Each nibble indexes this table, so attribute 0x1F becomes "1F".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int r = top; r <= bottom; ++r) {
    if (r > top) out.push_back('\n');
    for (int c = left; c <= right; ++c) {
      if (c > left) out.push_back(' ');
      uint8_t a = cell(r, c).attr;
      out.push_back(kHex[a >> 4]);
      out.push_back(kHex[a & 15]);
    }
  }
  return out;
}

SavedBox Screen::save(int top, int left, int bottom, int right) const {
  SavedBox box;
  // A rectangle that is wholly off screen yields the default box (bottom and right -1), whose
  // rows() and cols() are 0.
  if (!clip(top, left, bottom, right)) return box;
  box.top = top;
  box.left = left;
  box.bottom = bottom;
  box.right = right;
  box.cells.reserve(static_cast<size_t>(box.rows()) * box.cols());
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) box.cells.push_back(cell(r, c));
  return box;
}

void Screen::restore(const SavedBox& box) {
  // A box whose cell count disagrees with its corners is ignored entirely. i advances for clipped
  // positions too, so the cells stay aligned with their places.
  if (box.cells.size() != static_cast<size_t>(box.rows()) * box.cols()) return;
  bool any = false;
  size_t i = 0;
  for (int r = box.top; r <= box.bottom; ++r)
    for (int c = box.left; c <= box.right; ++c, ++i)
      if (inside(r, c)) {
        at(r, c) = box.cells[i];
        any = true;
      }
  if (any) changed();
}

void Screen::setCursor(int row, int col) {
  // The early return compares the requested coordinates before they are clamped.
  if (row == cursorRow_ && col == cursorCol_) return;
  cursorRow_ = std::clamp(row, 0, rows_ - 1);
  cursorCol_ = std::clamp(col, 0, cols_ - 1);
  changed();
}

void Screen::setCursorShape(CursorShape shape) {
  if (shape == cursorShape_) return;
  cursorShape_ = shape;
  changed();
}

void Screen::setPaletteColour(int index, Rgb colour) {
  // changed() runs even for an index that palette_.set() ignored.
  palette_.set(index, colour);
  changed();
}

void Screen::resetPalette() {
  palette_.reset();
  changed();
}

// Every change is counted. Outside a batch it is presented at once; inside one, pending_ keeps it
// for the outermost dispEnd().
void Screen::changed() {
  ++changes_;
  pending_ = true;
  if (batchDepth_ == 0) refresh();
}

void Screen::dispEnd() {
  if (batchDepth_ == 0) return;
  // Only the end of the outermost batch presents, and only if something changed during the batch.
  if (--batchDepth_ == 0 && pending_) refresh();
}

void Screen::refresh() {
  // Called inside a batch, this does nothing and leaves pending_ set for dispEnd().
  if (batchDepth_ > 0) return;
  pending_ = false;
  if (presenter_) presenter_(*this);
}

}  // namespace kob
