// The window back end's repaint times on a virtual display (Xvfb started
// here when no display is named): a full repaint of the 128 x 35 cells and
// an update of one cell. Medians in milliseconds; nothing when the window
// cannot open.
#pragma once

#include <optional>

namespace kob::bench {

struct WindowTimes {
  double fullMs = 0;
  double oneCellMs = 0;
};

std::optional<WindowTimes> windowTimes(int rounds);

}  // namespace kob::bench
