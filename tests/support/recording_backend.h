// RecordingBackend: the headless console back end that also keeps the text
// of the screen at every wait for input, for the tests that check what a
// screen showed on the way.
#pragma once

#include <string>
#include <vector>

#include "platform/console/headless.h"

namespace kob::testing {

class RecordingBackend : public HeadlessBackend {
 public:
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override {
    screens.push_back(screen.dumpText());
    return HeadlessBackend::pump(queue, timeoutMs, screen);
  }
  // Whether any kept screen holds the text (UTF-8).
  bool showed(const std::string& utf8) const {
    for (const std::string& s : screens)
      if (s.find(utf8) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> screens;
};

}  // namespace kob::testing
