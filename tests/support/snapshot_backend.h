// SnapshotBackend: the headless console back end that also keeps a copy of
// the whole screen (cells and colours) at every wait for input, for the
// tests that check what a screen looked like on the way.
#pragma once

#include <vector>

#include "platform/console/headless.h"
#include "platform/console/screen.h"

namespace kob::testing {

class SnapshotBackend : public HeadlessBackend {
 public:
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override {
    snapshots.push_back(screen);
    return HeadlessBackend::pump(queue, timeoutMs, screen);
  }
  std::vector<Screen> snapshots;
};

}  // namespace kob::testing
