// Turns the screen into terminal output: keeps the last frame sent and emits
// only the cells that differ from it, with the shortest cursor moves and
// only the colour changes needed (24-bit SGR colours from the palette,
// glyphs in UTF-8), then the cursor's position, shape and visibility. A
// palette change or invalidate() repaints everything. Cells beyond the
// terminal's size are not sent.
#pragma once

#include <string>
#include <vector>

#include "platform/console/screen.h"

namespace kob {

class TermRenderer {
 public:
  // The terminal's size in cells.
  void setTerminalSize(int rows, int cols);
  int terminalRows() const { return termRows_; }
  int terminalCols() const { return termCols_; }
  // Forgets what the terminal shows: the next render repaints everything.
  void invalidate();
  // Appends to `out` what makes the terminal show `screen`.
  void render(const Screen& screen, std::string& out);
  // Cells written by the last render.
  int lastChangedCells() const { return lastChanged_; }

 private:
  void moveTo(int row, int col, std::string& out);
  void setAttr(uint8_t attr, const Palette& pal, std::string& out);
  void renderCursor(const Screen& screen, std::string& out);

  int termRows_ = 24;
  int termCols_ = 80;
  int frameRows_ = 0;
  int frameCols_ = 0;
  std::vector<Cell> frame_;  // what the terminal shows
  Palette palette_;
  bool valid_ = false;
  // Terminal state as last set (-1 unknown).
  int curRow_ = -1;
  int curCol_ = -1;
  int curAttr_ = -1;
  int shownShape_ = -1;
  int lastChanged_ = 0;
};

}  // namespace kob
