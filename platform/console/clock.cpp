// The real monotonic clock.
#include "platform/console/clock.h"

#include <chrono>

namespace kob {

int64_t SteadyClock::nowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kob
