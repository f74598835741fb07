// Timing the window's repaints.
#include "bench/console/bench_window.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/console/keyqueue.h"
#include "platform/console/screen.h"
#include "platform/console/window_backend.h"
#include "tests/support/xvfb_display.h"

namespace kob::bench {
namespace {

// Takes the samples by value, so reordering never touches the caller's vector; for an even count
// it returns the upper middle value, e.g. 200 samples give the 101st smallest.
double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

template <class F>
double timed(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

std::optional<WindowTimes> windowTimes(int rounds) {
  std::unique_ptr<kob::testing::XvfbDisplay> x;
  // The virtual display is started only when none is named, and the pointer keeps it running until
  // this function returns.
  if (!WindowBackend::displayNamed()) x = std::make_unique<kob::testing::XvfbDisplay>(1920, 1080);
  auto win = WindowBackend::open(Screen::kDefaultCols, "DejaVu Sans Mono");
  if (!win) return std::nullopt;
  Screen screen(win->geometry().rows, Screen::kDefaultCols);
  screen.setPresenter([&](const Screen& s) { win->present(s); });
  KeyQueue queue;
  win->pump(queue, 200, screen);
  std::vector<double> full, one;
  const std::string line(Screen::kDefaultCols, 'x');
  for (int i = 0; i < rounds; ++i) {
    full.push_back(timed([&] {
      Screen::Batch batch(screen);
      // Changes every round so each repaint differs from the last: round 0 gives 0x1F, round 6
      // gives 0x70 + 9 = 0x79.
      const auto attr = static_cast<uint8_t>(0x10 * (1 + i % 7) + 15 - i % 7);
      for (int r = 0; r < screen.rows(); ++r)
        screen.write(r, 0, std::string(line.size(), static_cast<char>('A' + (r + i) % 26)), attr);
    }));
    // Each round's single cell walks the diagonal, wrapping by the screen's rows and columns.
    one.push_back(timed([&] { screen.put(i % screen.rows(), i % screen.cols(), Cell{U'#', static_cast<uint8_t>(i)}); }));
  }
  // Closes the window while the virtual display it opened on still exists.
  win.reset();
  return WindowTimes{median(full), median(one)};
}

}  // namespace kob::bench
