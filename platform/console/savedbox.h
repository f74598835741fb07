// A saved screen rectangle: its corners and its cells. Its text form (what
// SAVEBOX hands to programs as a value) is four bytes with the top row, left
// column, bottom row and right column, then four bytes per cell, row by row:
// the glyph's code point in three little-endian bytes and the attribute.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/cell.h"

namespace kob {

struct SavedBox {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<Cell> cells;  // (bottom-top+1) x (right-left+1), row by row

  int rows() const { return bottom >= top ? bottom - top + 1 : 0; }
  int cols() const { return right >= left ? right - left + 1 : 0; }
  bool empty() const { return cells.empty(); }

  std::string encode() const;
  // Nothing when the text is not a saved box (too short, corners beyond one
  // byte, wrong length).
  static std::optional<SavedBox> decode(std::string_view text);
};

}  // namespace kob
