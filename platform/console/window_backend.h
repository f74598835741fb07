// The window back end: the program's own window on the desktop, drawn cell
// by cell with a font of fixed pitch (the glyphs of frames, arrows, bullets
// and blocks as shapes of their cells), the 16-colour palette of the
// screen, and the keyboard and the mouse turned into the same events the
// terminal gives. Its size comes from the desktop: 128 columns, a cell
// width of the desktop width / 128 in whole pixels, a height twice that,
// and as many rows as fit in the desktop height less 30 pixels. A resize
// changes the cells' size, never the rows or columns; Alt+Enter switches to
// full screen and back; the close box puts the close event in the queue.
//
// Built when the program is built with the window libraries; open() gives
// nothing without them, without a display, or when the window cannot open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "platform/console/backend.h"

namespace kob {

class Console;

// The cells of a window on a desktop of the given size.
struct CellGeometry {
  int cellWidth = 0;
  int cellHeight = 0;
  int rows = 0;
  int cols = 0;
};

class WindowBackend : public Backend {
 public:
  static constexpr int kTitleBar = 30;  // pixels of the desktop left to the window's title

  static CellGeometry geometryFor(int desktopWidth, int desktopHeight, int cols);
  // Whether the program was built with the window.
  static bool built();
  // Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY).
  static bool displayNamed();
  // Opens the window with the font family given (the default when it is not
  // installed); nothing, with the reason in `why`, when it cannot.
  static std::unique_ptr<WindowBackend> open(int cols, std::string_view family, std::string* why = nullptr);
  ~WindowBackend() override;

  const CellGeometry& geometry() const;
  bool fullScreen() const;
  void toggleFullScreen();
  // The family the window draws with.
  const std::string& family() const;

  void present(const Screen& screen) override;
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override;
  Clock& clock() override { return clock_; }
  void setTitle(std::string_view utf8) override;
  // Draws with the font family given (the default when it is not
  // installed) and shows the screen again; false when no font loads.
  bool drawsOwnFont() const override { return true; }
  bool setFont(std::string_view family) override;
  // The window's own pixels, RGB row by row.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
  };
  bool capture(Picture& out);

  struct Impl;

 private:
  explicit WindowBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  SteadyClock clock_;
};

// Puts the console on a window drawn with the font family given, with as
// many screen rows as the window has; false (with the reason in `why`) and
// nothing changed when no window opens.
bool useWindow(Console& con, std::string_view family, std::string* why = nullptr);
// The window the console shows, or nullptr (a terminal, or headless).
WindowBackend* windowOf(Console& con);

}  // namespace kob
