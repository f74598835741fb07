// TableBrowser: layout, drawing, movement and the key loop.
#include "platform/widgets/browser.h"

#include "platform/console/glyphs.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/core/picture.h"
#include "platform/lang/runtime.h"

namespace kob::widgets {

namespace {

// There is always at least one line: "" gives one empty line (which is why lineCount counts "" as
// 0 itself), and "a||b" gives three.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '|') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// The text is padded with spaces or cut to the width, and a negative width gives "".
std::string fitText(std::string s, int width) {
  s.resize(static_cast<size_t>(std::max(0, width)), ' ');
  return s;
}

}  // namespace

TableBrowser::TableBrowser(Runtime& rt, int top, int left, int bottom, int right)
    : rt_(&rt), con_(&rt.service<Console>()), top_(top), left_(left), bottom_(bottom), right_(right) {}

void TableBrowser::addColumn(BrowseColumn column) {
  columns_.push_back(std::move(column));
  // A new column needs a width, so the next fixWidths measures again.
  widthsFixed_ = false;
}

int TableBrowser::lineCount(const std::string& text) const {
  return text.empty() ? 0 : static_cast<int>(splitLines(text).size());
}

bool TableBrowser::hasHeadings() const {
  return std::any_of(columns_.begin(), columns_.end(), [](const BrowseColumn& c) { return !c.heading.empty(); });
}

bool TableBrowser::hasFootings() const {
  return std::any_of(columns_.begin(), columns_.end(), [](const BrowseColumn& c) { return !c.footing.empty(); });
}

// The header takes its lines plus one separator line, and headings take one row plus one more when
// headSep_ is set. For example, top 2, header "A|B" and headings with a separator give 2 + 3 + 2 =
// 7.
int TableBrowser::dataTop() const {
  int t = top_;
  if (!header_.empty()) t += lineCount(header_) + 1;
  if (hasHeadings()) t += headSep_ ? 2 : 1;
  return t;
}

int TableBrowser::dataBottom() const {
  int b = bottom_;
  if (!footer_.empty()) b -= lineCount(footer_) + 1;
  if (hasFootings()) b -= footSep_ ? 2 : 1;
  return b;
}

// Indexes are 1-based. One out of range falls back to the first attribute, and an empty list gives
// 0x07.
uint8_t TableBrowser::attr(int index) const {
  if (colors_.empty()) return 0x07;
  if (index < 1 || index > static_cast<int>(colors_.size())) return colors_[0];
  return colors_[static_cast<size_t>(index - 1)];
}

// Widths are measured once until a column is added. An unset width takes the widest of the
// heading, the footing and the value formatted on the row where the data cursor stands now. The
// value is left out when the source reports it is empty.
void TableBrowser::fixWidths() {
  if (widthsFixed_) return;
  const bool none = source_.empty && source_.empty();
  for (BrowseColumn& c : columns_) {
    if (c.width > 0) continue;
    int w = static_cast<int>(c.heading.size());
    w = std::max(w, static_cast<int>(c.footing.size()));
    if (!none && c.value)
      w = std::max(w, static_cast<int>(Picture::parse(c.picture).format(c.value(), rt_->settings()).size()));
    c.width = std::max(1, w);
  }
  widthsFixed_ = true;
}

// Columns are laid out from leftCol_, each one moving x on by its width plus the separator's
// length. A column that crosses the right edge is cut to fit only when it is the first slot;
// otherwise layout stops before it.
std::vector<TableBrowser::Slot> TableBrowser::layout() const {
  std::vector<Slot> slots;
  int x = left_;
  for (int c = leftCol_; c <= columnCount(); ++c) {
    const int w = columns_[static_cast<size_t>(c - 1)].width;
    if (x + w - 1 > right_ && !slots.empty()) break;
    slots.push_back({c - 1, x, std::min(w, right_ - x + 1)});
    x += w + static_cast<int>(colSep_.size());
    if (x > right_) break;
  }
  return slots;
}

// The header and headings are drawn top down, and the footer bottom up. With n footer lines, the
// separator sits at bottom_ - n, the lines fill the rows below it, and the footings sit on the row
// above that separator with their own separator above them, matching dataBottom.
void TableBrowser::drawFrameTexts(Screen& s, const std::vector<Slot>& slots) {
  const int width = right_ - left_ + 1;
  const uint8_t a = attr(1);
  int row = top_;
  if (!header_.empty()) {
    for (const std::string& line : splitLines(header_)) s.write(row++, left_, fitText(line, width), a);
    s.writeGlyphs(row++, left_, std::u32string(static_cast<size_t>(width), headSep_ ? headSep_ : U' '), a);
  }
  if (hasHeadings()) {
    for (const Slot& sl : slots)
      s.write(row, sl.col, fitText(columns_[static_cast<size_t>(sl.column)].heading, sl.width), a);
    ++row;
    if (headSep_) s.writeGlyphs(row, left_, std::u32string(static_cast<size_t>(width), headSep_), a);
  }
  row = bottom_;
  if (!footer_.empty()) {
    const std::vector<std::string> lines = splitLines(footer_);
    row = bottom_ - static_cast<int>(lines.size());
    s.writeGlyphs(row, left_, std::u32string(static_cast<size_t>(width), footSep_ ? footSep_ : U' '), a);
    for (size_t i = 0; i < lines.size(); ++i) s.write(row + 1 + static_cast<int>(i), left_, fitText(lines[i], width), a);
    --row;
  }
  if (hasFootings()) {
    for (const Slot& sl : slots)
      s.write(row, sl.col, fitText(columns_[static_cast<size_t>(sl.column)].footing, sl.width), a);
    if (footSep_) s.writeGlyphs(row - 1, left_, std::u32string(static_cast<size_t>(width), footSep_), a);
  }
}

// Each cell value is read with the data cursor on this row. A column's colour function replaces
// the row pair for that cell, and each separator after a slot (none after the last) uses the row's
// normal colour.
void TableBrowser::drawRow(Screen& s, int screenRow, bool current, const std::vector<Slot>& slots) {
  const ColorPair rowPair = rowColors_ ? rowColors_() : ColorPair{1, 2};
  for (size_t i = 0; i < slots.size(); ++i) {
    const Slot& sl = slots[i];
    const BrowseColumn& c = columns_[static_cast<size_t>(sl.column)];
    const Value v = c.value ? c.value() : Value();
    const ColorPair pair = c.colors ? c.colors(v) : rowPair;
    const bool selected = current && sl.column == colPos_ - 1;
    const std::string text = Picture::parse(c.picture).format(v, rt_->settings());
    const int a = attr(selected ? pair.second : pair.first);
    if (c.keyText)
      s.writeGlyphs(screenRow, sl.col, glyph::fromKeyText(fitText(text, sl.width)), a);
    else
      s.write(screenRow, sl.col, fitText(text, sl.width), a);
    if (i + 1 < slots.size()) s.writeGlyphs(screenRow, sl.col + sl.width, colSep_, attr(rowPair.first));
  }
}

// Drawing moves the cursor back rowPos_ - 1 rows to the first screen row, then forward one row at
// a time, then back to the current row. Each step needs the one before.
void TableBrowser::stabilize() {
  Screen& s = con_->screen();
  Screen::Batch batch(s);
  fixWidths();
  colPos_ = std::clamp(colPos_, 1, std::max(1, columnCount()));
  if (colPos_ < leftCol_) leftCol_ = colPos_;
  std::vector<Slot> slots = layout();
  // The view scrolls right one column at a time until the current column is in the laid-out slots.
  while (!slots.empty() && slots.back().column + 1 < colPos_ && leftCol_ < colPos_) {
    ++leftCol_;
    slots = layout();
  }
  s.clearRect(top_, left_, bottom_, right_, attr(1));
  drawFrameTexts(s, slots);
  const int rows = rowCount();
  rowsShown_ = 0;
  // The frame is already drawn, so a browser with no data rows still shows its headings and
  // footer.
  if (rows <= 0 || (source_.empty && source_.empty())) return;
  rowPos_ = std::clamp(rowPos_, 1, rows);
  // Fewer rows above than the screen position shifts the current row up. With rowPos_ 4 and only 2
  // rows above, skip(-3) returns -2 and rowPos_ becomes 3.
  rowPos_ = 1 - skip(-(rowPos_ - 1));
  drawRow(s, dataTop(), rowPos_ == 1, slots);
  rowsShown_ = 1;
  // Drawing stops at the end of the data, so rowsShown_ may be smaller than rows.
  while (rowsShown_ < rows && skip(1) == 1) {
    drawRow(s, dataTop() + rowsShown_, rowPos_ == rowsShown_ + 1, slots);
    ++rowsShown_;
  }
  // This brings the cursor back. With 10 rows shown and rowPos_ 3, this is skip(-7).
  skip(rowPos_ - rowsShown_);
  s.setCursorShape(CursorShape::kHidden);
}

// Moving up sets hitTop_ when the data has no row above. Otherwise rowPos_ drops only above screen
// row 1; at row 1 the data scrolls on the next stabilize.
void TableBrowser::up() {
  if (skip(-1) == 0) {
    hitTop_ = true;
    return;
  }
  if (rowPos_ > 1) --rowPos_;
}

void TableBrowser::down() {
  if (skip(1) == 0) {
    hitBottom_ = true;
    return;
  }
  if (rowPos_ < rowCount()) ++rowPos_;
}

// The cursor moves back a screenful. A shorter move means the first row was reached, so it becomes
// screen row 1; a full page keeps the screen position.
void TableBrowser::pageUp() {
  const int n = -skip(-rowCount());
  if (n == 0) hitTop_ = true;
  else if (n < rowCount()) rowPos_ = 1;
}

void TableBrowser::pageDown() {
  const int n = skip(rowCount());
  if (n == 0) hitBottom_ = true;
  else if (n < rowCount()) rowPos_ = rowCount();
}

// rowPos_ becomes 1 even when the source has no goTop.
void TableBrowser::goTop() {
  if (source_.goTop) source_.goTop();
  rowPos_ = 1;
}

void TableBrowser::goBottom() {
  if (source_.goBottom) source_.goBottom();
  rowPos_ = rowCount();
}

void TableBrowser::left() {
  if (colPos_ > 1) --colPos_;
}

void TableBrowser::right() {
  if (colPos_ < columnCount()) ++colPos_;
}

void TableBrowser::firstColumn() { colPos_ = 1; }

void TableBrowser::lastColumn() { colPos_ = std::max(1, columnCount()); }

// Above the data, only the row right above it with headings and a heading separator is
// kHitHeadSep. Any other row there, including the header's own separator line, is kHitHeader.
// Below the data the same rule applies to footings.
int TableBrowser::hitTest(int row, int col) const {
  if (row < top_ || row > bottom_ || col < left_ || col > right_) return 0;
  if (row >= dataTop() && row <= dataBottom()) return kHitData;
  if (row < dataTop()) return row == dataTop() - 1 && hasHeadings() && headSep_ ? kHitHeadSep : kHitHeader;
  return row == dataBottom() + 1 && hasFootings() && footSep_ ? kHitFootSep : kHitFooter;
}

// r is the 1-based screen row clicked, and rows below the last one drawn hold no data. rowPos_
// moves by what skip really moved. A click on a column separator leaves colPos_ as it was.
bool TableBrowser::moveToCell(int row, int col) {
  if (hitTest(row, col) != kHitData) return false;
  const int r = row - dataTop() + 1;
  if (r > rowsShown_) return false;
  rowPos_ += skip(r - rowPos_);
  for (const Slot& sl : layout())
    if (col >= sl.col && col < sl.col + sl.width) colPos_ = sl.column + 1;
  return true;
}

int TableBrowser::applyKey(const KeyEvent& ev) {
  // The hit flags describe only the latest event, so they are cleared first.
  hitTop_ = hitBottom_ = false;
  auto bound = keys_.find(ev.code);
  // A binding replaces the default action, even for Enter and Esc.
  if (bound != keys_.end()) return bound->second(*this, ev);
  switch (ev.code) {
    case key::kUp:
    case key::kWheelForward: up(); break;
    case key::kDown:
    case key::kWheelBackward: down(); break;
    case key::kPgUp: pageUp(); break;
    case key::kPgDn: pageDown(); break;
    case key::kHome:
    case key::kCtrlPgUp: goTop(); break;
    case key::kEnd:
    case key::kCtrlPgDn: goBottom(); break;
    case key::kLeft: left(); break;
    case key::kRight: right(); break;
    case key::kCtrlHome: firstColumn(); break;
    case key::kCtrlEnd: lastColumn(); break;
    case key::kLeftDown:
    case key::kLeftDouble: moveToCell(ev.row, ev.col); break;
    case key::kEnter:
    case key::kEsc: return -1;
    default: break;
  }
  return 0;
}

// Stabilizing again before returning leaves the final state drawn with the cursor on the current
// row. afterKey does not run for the event that ends the loop.
KeyEvent TableBrowser::run(const std::function<void()>& afterKey) {
  for (;;) {
    stabilize();
    const KeyEvent ev = con_->waitEvent();
    const int result = applyKey(ev);
    if (result == -1) {
      stabilize();
      return ev;
    }
    if (afterKey) afterKey();
  }
}

}  // namespace kob::widgets
