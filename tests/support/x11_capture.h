// A picture of a window as the X server shows it, read straight from the
// server (XGetImage of the whole window) as 8-bit RGB, top row first: the
// tests of the program's window look at it many times a second without
// starting an outside tool for each look. Only where the tests are built
// with the X client library (KOB_TEST_X11); elsewhere they capture through
// ImageMagick's import.
#pragma once

#ifdef KOB_TEST_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kob::testing {

// One colour of a pixel value: its bits, scaled to 0..255.
class Channel {
 public:
  explicit Channel(unsigned long mask)
      : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), top_(mask ? mask >> shift_ : 1) {}
  uint8_t of(unsigned long pixel) const {
    const unsigned long bits = (pixel & mask_) >> shift_;
    return static_cast<uint8_t>(top_ == 255 ? bits : bits * 255 / top_);
  }

 private:
  unsigned long mask_;
  int shift_;
  unsigned long top_;
};

// An error of the server (a window gone or not shown yet) ends the look,
// not the test program.
inline int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The `width` x `height` pixels at the window's top left; false (and `rgb`
// empty) when the display or the window cannot be read.
inline bool captureWindow(const std::string& display, unsigned long window, int width, int height,
                          std::vector<uint8_t>& rgb) {
  rgb.clear();
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XErrorHandler before = XSetErrorHandler(ignoreXError);
  XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
  if (image) {
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    // Pixels of 32 bits in the machine's order are read in place; any other
    // layout through Xlib, a pixel at a time.
    const bool direct = image->bits_per_pixel == 32 &&
                        (image->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
    size_t at = 0;
    for (int y = 0; y < height; ++y) {
      const char* line = image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line;
      for (int x = 0; x < width; ++x) {
        uint32_t word = 0;
        if (direct) std::memcpy(&word, line + static_cast<ptrdiff_t>(x) * 4, sizeof word);
        const unsigned long pixel = direct ? word : XGetPixel(image, x, y);
        rgb[at++] = red.of(pixel);
        rgb[at++] = green.of(pixel);
        rgb[at++] = blue.of(pixel);
      }
    }
    XDestroyImage(image);
  }
  XSync(d, False);
  XSetErrorHandler(before);
  XCloseDisplay(d);
  return !rgb.empty();
}

}  // namespace kob::testing
#endif
