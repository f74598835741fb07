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
#include <cstdint>
#include <string>
#include <vector>

namespace kob::testing {

// The bits of one colour of a pixel value, scaled to 0..255.
inline uint8_t channelOf(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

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
    size_t at = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        rgb[at++] = channelOf(pixel, image->red_mask);
        rgb[at++] = channelOf(pixel, image->green_mask);
        rgb[at++] = channelOf(pixel, image->blue_mask);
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
