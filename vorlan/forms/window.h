// Window: the framed text window (class `vrl_win`) that message windows,
// alerts, forms and lists draw their frames with. A window is given its
// client area (top, left, columns, rows), a frame style 0..4, optional header
// and footer texts (lines separated by "|") and a colour; init() computes the
// frame around the client area, saves the screen under the frame and its
// shadow, and draws frame, shadow, header, footer and the "?" / "X" boxes of
// the top border in one screen update. close() puts the saved screen back.
//
//   Window w;
//   w.init(rt, {.top = 5, .left = 10, .cols = 40, .rows = 6, .header = "Titolo"});
//   ... draw inside w.geometry().top .. bottom, left .. right ...
//   w.close(rt);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/savedbox.h"
#include "platform/core/value.h"

namespace kob {
class Runtime;
class Screen;
}  // namespace kob

namespace kob::forms {

// What a window is asked for: its client area and look.
struct WindowSpec {
  int top = 0;
  int left = 0;
  int cols = 0;
  int rows = 0;
  int style = 1;
  std::string header;  // lines separated by "|"
  std::string footer;
  uint8_t colour = 0x07;
  bool borderOnly = false;
};

// Where a window stands on the screen (the members `nHeadRows` .. `nColor`).
struct WindowGeometry {
  int headRows = 1, footRows = 1, style = 1;
  int boxTop = 0, boxLeft = 0, boxBottom = 0, boxRight = 0;  // the frame
  int top = 0, bottom = 0, left = 0, right = 0;              // the client area
  int rows = 0, cols = 0;
  uint8_t colour = 0x07;
};

// Hit codes of hitTest(): the platform browser's codes.
namespace hit {
constexpr int kOutside = 0;
constexpr int kTopLeft = -1, kTop = -2, kTopRight = -3, kRight = -4;
constexpr int kBottomRight = -5, kBottom = -6, kBottomLeft = -7, kLeft = -8;
constexpr int kClient = -5121, kHeader = -5122, kFooter = -5123;
constexpr int kHeaderSeparator = -5124, kFooterSeparator = -5125;
}  // namespace hit

class Window : public Object {
 public:
  std::string_view className() const override { return "VRL_WIN"; }

  // Computes the geometry for `desc` on the console's screen, saves the
  // screen under the frame and its shadow, and draws the window. An open
  // window initialised again saves the screen as it then stands (itself
  // included): close it first to get back what was under it.
  void init(Runtime& rt, const WindowSpec& desc);
  // The part of the window at a cell (see hit::).
  int hitTest(int row, int col) const;
  // Draws the frame again, filling the inside with blanks unless borderOnly.
  void drawBorder(Runtime& rt, bool borderOnly) const;
  // Puts the saved screen back, once: a second close changes nothing.
  void close(Runtime& rt);

  const WindowGeometry& geometry() const { return geo_; }
  WindowGeometry& geometry() { return geo_; }
  const std::string& header() const { return header_; }
  const std::string& footer() const { return footer_; }
  void setHeader(std::string h) { header_ = std::move(h); }
  void setFooter(std::string f) { footer_ = std::move(f); }
  const SavedBox& saved() const { return saved_; }
  void setSaved(SavedBox box) { saved_ = std::move(box); }
  bool isOpen() const { return !saved_.empty(); }

 private:
  void computeGeometry(const Screen& screen, const WindowSpec& desc);
  void drawTexts(Screen& screen) const;
  void drawSeparator(Screen& screen, int row) const;

  WindowGeometry geo_;
  std::string header_;
  std::string footer_;
  SavedBox saved_;
};

}  // namespace kob::forms
