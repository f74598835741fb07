// LockPause: how the lock waits of the table layer spend their half seconds.
// By default a headless console advances its fake clock (tests run at once)
// and any other console sleeps for real; a caller may install its own pause
// (a worker that must really wait, or a test that frees a lock at a given
// moment). One per Runtime: rt.service<kob::data::LockPause>().
#pragma once

#include <functional>

#include "platform/lang/runtime.h"

namespace kob::data {

class LockPause {
 public:
  explicit LockPause(Runtime& rt) : rt_(rt) {}

  // Waits `ms` milliseconds of the program's idle time.
  void pause(int ms);
  // Replaces the pause (an empty function restores the default).
  void setPause(std::function<void(int)> fn) { custom_ = std::move(fn); }
  // Forces real sleeps even under a headless console.
  void setRealTime(bool on) { realTime_ = on; }

 private:
  Runtime& rt_;
  std::function<void(int)> custom_;
  bool realTime_ = false;
};

}  // namespace kob::data
