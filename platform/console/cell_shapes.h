// Glyphs the window draws as shapes of their cell instead of taking them
// from the font: frame pieces (single and double lines, corners, tees and
// crosses), arrows and pointers, bullets, full and half blocks and shades.
// A shape is a coverage mask of the cell, one byte per pixel (0 clear, 255
// covered), so that lines of neighbouring cells always meet.
//
//   if (auto mask = CellShapes::mask(U'\u2550', 15, 30)) ... draw it ...
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kob {

class CellShapes {
 public:
  // Whether the glyph is drawn as a shape.
  static bool isShape(char32_t glyph);
  // The mask of the glyph in a cell of w x h pixels, row by row; nothing
  // for a glyph the font draws.
  static std::optional<std::vector<uint8_t>> mask(char32_t glyph, int w, int h);
};

}  // namespace kob
