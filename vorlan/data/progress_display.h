// ProgressDisplay: where the table layer shows how far a long job (an index
// rebuilt, a table packed) has got. The table layer draws nothing itself: the
// layer that owns the windows installs the maker of its view
// (rt.service<ProgressDisplay>().setMaker(...)); without one the job runs
// with nothing shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/lang/runtime.h"

namespace kob::data {

// One view on screen for one job; it is taken away when destroyed.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  // Shows `percent` (0 to 100) done.
  virtual void showPercent(int percent) = 0;
};

class ProgressDisplay {
 public:
  using Maker = std::function<std::unique_ptr<ProgressView>(Runtime&, std::string text)>;

  void setMaker(Maker maker) { maker_ = std::move(maker); }
  // A view with `text` (lines separated by "\xA7"), or none when no maker is
  // installed or the maker shows nothing.
  std::unique_ptr<ProgressView> open(Runtime& rt, std::string text) const {
    return maker_ ? maker_(rt, std::move(text)) : nullptr;
  }

 private:
  Maker maker_;
};

}  // namespace kob::data
