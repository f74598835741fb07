// The 16-colour palette of the console: an attribute byte is
// background x 16 + foreground, both indexes into it. The defaults are the
// usual text palette except indexes 10, 12 and 13, which are light greys. The
// palette can be changed while the program runs (the text viewer lightens
// entry 7 and puts it back).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kob {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class Palette {
 public:
  Palette();  // the defaults
  static Rgb defaultColour(int index);

  // Index 0..15; others are ignored (get gives black).
  Rgb get(int index) const;
  void set(int index, Rgb colour);
  void reset();

  // Changes on every set(), so that a back end knows to repaint.
  uint64_t version() const { return version_; }
  bool operator==(const Palette& o) const { return colours_ == o.colours_; }

 private:
  std::array<Rgb, 16> colours_;
  uint64_t version_ = 0;
};

// The two halves of an attribute byte.
constexpr int foreground(uint8_t attr) { return attr & 0x0F; }
constexpr int background(uint8_t attr) { return attr >> 4; }
constexpr uint8_t makeAttr(int fg, int bg) { return static_cast<uint8_t>(((bg & 15) << 4) | (fg & 15)); }

}  // namespace kob
