// The window back end on SDL2 and SDL2_ttf.
#include "platform/console/window_backend.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console/console.h"

namespace kob {

// Opens the window before touching the console, so a failure leaves the console as it was. The
// rows come from the window, then the backend is handed over.
bool useWindow(Console& con, std::string_view family, std::string* why) {
  auto win = WindowBackend::open(Screen::kDefaultCols, family, why);
  if (!win) return false;
  // At most 255 rows: saved boxes keep their corners in one byte.
  con.screen().resize(std::clamp(win->geometry().rows, 1, 255), Screen::kDefaultCols);
  con.setBackend(std::move(win));
  return true;
}

// dynamic_cast yields nullptr when the console's backend is of another type.
WindowBackend* windowOf(Console& con) { return dynamic_cast<WindowBackend*>(&con.backend()); }

// With a 1920 x 1080 desktop and 128 columns: cells 15 pixels wide and 30 high, and (1080 - 30) /
// 30 = 35 rows. Zero columns give all zeros, with no division by zero.
CellGeometry WindowBackend::geometryFor(int desktopWidth, int desktopHeight, int cols) {
  CellGeometry g;
  g.cols = cols;
  g.cellWidth = cols > 0 ? desktopWidth / cols : 0;
  g.cellHeight = 2 * g.cellWidth;
  g.rows = g.cellHeight > 0 ? (desktopHeight - kTitleBar) / g.cellHeight : 0;
  return g;
}

// A variable that is set but empty counts as absent.
bool WindowBackend::displayNamed() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace kob

#if KOB_HAVE_WINDOW
#include "platform/console/window_surface.h"

namespace kob {

bool WindowBackend::built() { return true; }

WindowBackend::WindowBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowBackend::~WindowBackend() = default;

// Without a display, Impl::open is not called at all.
std::unique_ptr<WindowBackend> WindowBackend::open(int cols, std::string_view family, std::string* why) {
  if (!displayNamed()) {
    if (why) *why = "nessun display";
    return nullptr;
  }
  auto impl = Impl::open(cols, family, why);
  if (!impl) return nullptr;
  return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(impl)));
}

const CellGeometry& WindowBackend::geometry() const { return impl_->geometry(); }
bool WindowBackend::fullScreen() const { return impl_->fullScreen(); }
void WindowBackend::toggleFullScreen() { impl_->toggleFullScreen(); }
const std::string& WindowBackend::family() const { return impl_->family(); }
void WindowBackend::present(const Screen& screen) { impl_->present(screen); }
// The window's events are timed with this backend's own clock.
bool WindowBackend::pump(KeyQueue& queue, int timeoutMs, const Screen& screen) {
  return impl_->pump(queue, timeoutMs, screen, clock_);
}
void WindowBackend::setTitle(std::string_view utf8) { impl_->setTitle(utf8); }
bool WindowBackend::setFont(std::string_view family) { return impl_->setFont(family); }
bool WindowBackend::capture(Picture& out) { return impl_->capture(out); }

}  // namespace kob

#else

namespace kob {

// Empty, so that unique_ptr<Impl> has a complete type where the destructor is defined.
struct WindowBackend::Impl {};

bool WindowBackend::built() { return false; }
WindowBackend::WindowBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowBackend::~WindowBackend() = default;
// Always fails, giving the reason.
std::unique_ptr<WindowBackend> WindowBackend::open(int, std::string_view, std::string* why) {
  if (why) *why = "programma costruito senza la finestra";
  return nullptr;
}
// A geometry of all zeros, since no window exists.
const CellGeometry& WindowBackend::geometry() const {
  static const CellGeometry none;
  return none;
}
bool WindowBackend::fullScreen() const { return false; }
void WindowBackend::toggleFullScreen() {}
const std::string& WindowBackend::family() const {
  static const std::string none;
  return none;
}
void WindowBackend::present(const Screen&) {}
bool WindowBackend::pump(KeyQueue&, int, const Screen&) { return false; }
void WindowBackend::setTitle(std::string_view) {}
bool WindowBackend::setFont(std::string_view) { return false; }
bool WindowBackend::capture(Picture&) { return false; }

}  // namespace kob

#endif
