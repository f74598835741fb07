// Screenshot: a picture of the console screen: the window's own pixels
// when the program has its window, else drawn cell by cell with a console
// bitmap font in the screen's palette colours (a cell whose glyph the
// font lacks shows an empty box), saved as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/console_font.h"
#include "platform/console/screen.h"
#include "platform/lang/runtime.h"

namespace kob::app {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGB, row by row
};

class Screenshot {
 public:
  static RgbImage render(const Screen& screen, const ConsoleFont& font);
  // The PNG file of an image.
  static std::string encodePng(const RgbImage& image);
  // Takes the window's own pixels, or renders the console of `rt` with the
  // default font, and writes the PNG to `path` ("mem:" paths work; a file on disk is made readable by its owner
  // only and never written through a symbolic link). False when no font is
  // found or the file cannot be written.
  static bool save(Runtime& rt, const std::string& path);
};

}  // namespace kob::app
