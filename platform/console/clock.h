// Time as the console sees it: milliseconds from an arbitrary start. The
// terminal uses the real monotonic clock; headless tests use a fake clock
// that only moves when told to (or when a wait with a time-out runs out).
#pragma once

#include <cstdint>

namespace kob {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t nowMs() const = 0;
};

class SteadyClock : public Clock {
 public:
  int64_t nowMs() const override;
};

class FakeClock : public Clock {
 public:
  int64_t nowMs() const override { return now_; }
  void advance(int64_t ms) { now_ += ms > 0 ? ms : 0; }
  void set(int64_t ms) { now_ = ms; }

 private:
  int64_t now_ = 0;
};

}  // namespace kob
