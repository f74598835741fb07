// One character cell of the screen: a Unicode glyph and an attribute byte
// (background x 16 + foreground).
#pragma once

#include <cstdint>

namespace kob {

struct Cell {
  char32_t glyph = U' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

}  // namespace kob
