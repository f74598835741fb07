// The screen model: rows x columns of cells (128 columns by default), the
// palette, the cursor, and batched updates. Everything the program draws goes
// here; a back end (terminal or headless) is shown the screen when the
// outermost batch ends, or after each drawing call made outside a batch.
//
// Text written by the program is Windows-1252; glyphs of the box set come
// through writeGlyphs/drawBox/glyph constants. Bytes 1..31 written as text are
// shown with the box set's pictures for those bytes (arrows, pointers), which
// no Windows-1252 letter uses. Coordinates outside the screen are clipped;
// rectangles are inclusive (top, left, bottom, right).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/cell.h"
#include "platform/console/palette.h"
#include "platform/console/savedbox.h"

namespace kob {

enum class CursorShape {
  kHidden = 0,
  kUnderline = 1,  // overwrite mode
  kBlock = 2,      // insert mode
};

class Screen {
 public:
  static constexpr int kDefaultCols = 128;
  static constexpr int kDefaultRows = 35;

  explicit Screen(int rows = kDefaultRows, int cols = kDefaultCols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int maxRow() const { return rows_ - 1; }
  int maxCol() const { return cols_ - 1; }
  // Changes the size; the contents are kept where they fit, new cells blank
  // in attribute 0x07.
  void resize(int rows, int cols);

  // Writing. Each returns the column after the last cell written (clipped
  // columns counted), so texts can be chained.
  int write(int row, int col, std::string_view cp1252, uint8_t attr);
  int writeGlyphs(int row, int col, std::u32string_view glyphs, uint8_t attr);
  void put(int row, int col, Cell cell);
  // Rectangles.
  void fill(int top, int left, int bottom, int right, Cell cell);
  void clear(uint8_t attr = 0x07);  // the whole screen, blanks
  void clearRect(int top, int left, int bottom, int right, uint8_t attr);
  void recolour(int top, int left, int bottom, int right, uint8_t attr);  // keeps glyphs
  // A frame of style 0..4 on the rectangle; the inside is filled with
  // blanks in `attr` unless `borderOnly`.
  void drawBox(int top, int left, int bottom, int right, int style, uint8_t attr,
               bool borderOnly = false);
  // The shadow of a box: the row below it from two columns right of its
  // left edge, and the two columns right of it from its second row, get
  // `attr`, keeping their glyphs.
  void shadow(int top, int left, int bottom, int right, uint8_t attr = 0x08);
  // Moves the rectangle's rows up (n > 0) or down (n < 0), blanking the rows
  // uncovered in `attr`.
  void scroll(int top, int left, int bottom, int right, int n, uint8_t attr);

  // Reading back.
  Cell cell(int row, int col) const;  // blank 0x07 outside
  char32_t glyphAt(int row, int col) const { return cell(row, col).glyph; }
  uint8_t attrAt(int row, int col) const { return cell(row, col).attr; }
  const std::vector<Cell>& cells() const { return cells_; }  // row by row
  // The text of a row (or part of it) as Windows-1252, glyphs through
  // glyph::plainByte: for printing the screen.
  std::string textCp1252(int row, int col = 0, int len = -1) const;
  // UTF-8 dumps for tests and diagnostics: one line per row, trailing
  // blanks removed, rows joined by "\n".
  std::string rowText(int row) const;
  std::string dumpText() const;
  std::string dumpRect(int top, int left, int bottom, int right) const;
  // Attributes as two hexadecimal digits per cell, blank-separated, one
  // line per row.
  std::string dumpAttrs(int top, int left, int bottom, int right) const;

  // Saving and restoring rectangles (nested saves restore in any order;
  // each box goes back to its own place). A rectangle reaching past the
  // screen is saved clipped to it.
  SavedBox save(int top, int left, int bottom, int right) const;
  SavedBox saveAll() const { return save(0, 0, maxRow(), maxCol()); }
  void restore(const SavedBox& box);

  // Cursor.
  void setCursor(int row, int col);
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void setCursorShape(CursorShape shape);
  CursorShape cursorShape() const { return cursorShape_; }

  // Palette (a change is shown like a drawing call).
  const Palette& palette() const { return palette_; }
  void setPaletteColour(int index, Rgb colour);
  void resetPalette();

  // Batches: nothing is shown until the outermost end(). end() without a
  // begin() does nothing.
  void dispBegin() { ++batchDepth_; }
  void dispEnd();
  int batchDepth() const { return batchDepth_; }
  // Calls dispBegin and dispEnd around a scope.
  class Batch {
   public:
    explicit Batch(Screen& s) : s_(s) { s_.dispBegin(); }
    ~Batch() { s_.dispEnd(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Screen& s_;
  };

  // Who is shown the screen. Called with the screen whenever a change is to
  // be shown; pending changes are counted by changeCount().
  using Presenter = std::function<void(const Screen&)>;
  void setPresenter(Presenter p) { presenter_ = std::move(p); }
  // Shows the screen now unless a batch is open.
  void refresh();
  uint64_t changeCount() const { return changes_; }

  bool inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

 private:
  Cell& at(int row, int col) { return cells_[static_cast<size_t>(row) * cols_ + col]; }
  const Cell& at(int row, int col) const { return cells_[static_cast<size_t>(row) * cols_ + col]; }
  void changed();
  bool clip(int& top, int& left, int& bottom, int& right) const;

  int rows_;
  int cols_;
  std::vector<Cell> cells_;
  Palette palette_;
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  CursorShape cursorShape_ = CursorShape::kHidden;
  int batchDepth_ = 0;
  bool pending_ = false;
  uint64_t changes_ = 0;
  Presenter presenter_;
};

}  // namespace kob
