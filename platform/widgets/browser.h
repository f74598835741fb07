// TableBrowser: rows of data in a screen rectangle, one column per field,
// with headings, footings, an optional header and footer, colours per row and
// per cell, keyboard and mouse movement, and its own modal key loop.
//
// Layout of the rectangle, top to bottom: the header lines (texts separated
// by "|") and a separator line; one row of headings and the heading
// separator (when a column has a heading); the data rows; the footing
// separator and one row of footings (when a column has a footing); a
// separator line and the footer lines. Columns are separated by colSep.
//
// Colours: setColors() gives the attribute list; a colour pair {normal,
// selected} holds 1-based indexes into it. The default pair is {1, 2}; the
// row colour function (called with the data on that row) and the column's
// colour function (called with the cell value) may replace it. Only the
// current cell is drawn in the selected colour.
//
// The data cursor always rests on the current row: the browser moves it with
// the source's skip to draw the other rows and moves it back.
//
// Keys (applyKey): Up, Down, PgUp, PgDn; Home, Ctrl+PgUp first row; End,
// Ctrl+PgDn last row; Left, Right columns; Ctrl+Home, Ctrl+End first and last
// column; mouse wheel; a left click on a data cell moves there. A key bound
// with setKey() runs its action instead, whose result goes back to the loop:
// -1 ends it, anything else goes on. Without a binding Enter and Esc end it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/keys.h"
#include "platform/core/value.h"
#include "platform/widgets/browse_source.h"

namespace kob {
class Runtime;
class Console;
class Screen;
}  // namespace kob

namespace kob::widgets {

using ColorPair = std::pair<int, int>;

struct BrowseColumn {
  std::string heading;
  std::string footing;
  std::function<Value()> value;
  std::string picture;
  int width = 0;  // 0: the wider of the heading and the first value shown
  std::function<ColorPair(const Value&)> colors;
  // The texts are key labels, whose box-set bytes (arrows, the Enter corner)
  // are drawn as their glyphs (glyph::fromKeyText).
  bool keyText = false;
};

class TableBrowser : public Object {
 public:
  // Hit-test codes.
  static constexpr int kHitData = -5121;
  static constexpr int kHitHeader = -5122;
  static constexpr int kHitFooter = -5123;
  static constexpr int kHitHeadSep = -5124;
  static constexpr int kHitFootSep = -5125;

  using KeyAction = std::function<int(TableBrowser&, const KeyEvent&)>;

  TableBrowser(Runtime& rt, int top, int left, int bottom, int right);
  std::string_view className() const override { return "BROWSER"; }

  // Set-up.
  void setSource(BrowseSource source) { source_ = std::move(source); }
  void addColumn(BrowseColumn column);
  int columnCount() const { return static_cast<int>(columns_.size()); }
  BrowseColumn& column(int i) { return columns_[static_cast<size_t>(i - 1)]; }  // 1-based
  void setColors(std::vector<uint8_t> attrs) { colors_ = std::move(attrs); }
  void setRowColors(std::function<ColorPair()> fn) { rowColors_ = std::move(fn); }
  void setHeader(std::string text) { header_ = std::move(text); }
  void setFooter(std::string text) { footer_ = std::move(text); }
  void setColSep(std::u32string s) { colSep_ = std::move(s); }
  void setHeadSep(char32_t c) { headSep_ = c; }
  void setFootSep(char32_t c) { footSep_ = c; }
  void setKey(int code, KeyAction action) { keys_[code] = std::move(action); }

  // Geometry.
  int top() const { return top_; }
  int left() const { return left_; }
  int bottom() const { return bottom_; }
  int right() const { return right_; }
  int rowCount() const { return dataBottom() - dataTop() + 1; }
  int dataTop() const;
  int dataBottom() const;

  // Position.
  int rowPos() const { return rowPos_; }
  int colPos() const { return colPos_; }
  bool hitTop() const { return hitTop_; }
  bool hitBottom() const { return hitBottom_; }

  // Movement (redraw with stabilize()).
  void up();
  void down();
  void pageUp();
  void pageDown();
  void goTop();
  void goBottom();
  void left();
  void right();
  void firstColumn();
  void lastColumn();
  // Moves to the data cell under a screen cell; false when it holds none.
  bool moveToCell(int row, int col);
  int hitTest(int row, int col) const;

  // Draws everything and leaves the data cursor on the current row.
  void stabilize();
  // Applies one event: the bound action's result, or -1 when a default key
  // ends the loop, else 0.
  int applyKey(const KeyEvent& ev);
  // The modal loop: draws, waits for events and applies them until one ends
  // it; `afterKey` runs after every event that does not. Returns the event
  // that ended it.
  KeyEvent run(const std::function<void()>& afterKey = {});

 private:
  struct Slot {
    int column;  // 0-based
    int col;     // screen column
    int width;
  };
  std::vector<Slot> layout() const;
  void fixWidths();
  bool hasHeadings() const;
  bool hasFootings() const;
  int lineCount(const std::string& text) const;
  int skip(int n) { return source_.skip ? source_.skip(n) : 0; }
  void drawRow(Screen& s, int screenRow, bool current, const std::vector<Slot>& slots);
  void drawFrameTexts(Screen& s, const std::vector<Slot>& slots);
  uint8_t attr(int index) const;

  Runtime* rt_;
  Console* con_;
  int top_, left_, bottom_, right_;
  BrowseSource source_;
  std::vector<BrowseColumn> columns_;
  std::vector<uint8_t> colors_{0x07, 0x70};
  std::function<ColorPair()> rowColors_;
  std::string header_;
  std::string footer_;
  std::u32string colSep_ = U" ";
  char32_t headSep_ = U'\u2500';
  char32_t footSep_ = U'\u2500';
  std::map<int, KeyAction> keys_;
  int rowPos_ = 1;
  int colPos_ = 1;
  int leftCol_ = 1;
  int rowsShown_ = 0;
  bool widthsFixed_ = false;
  bool hitTop_ = false;
  bool hitBottom_ = false;
};

}  // namespace kob::widgets
