// The idle pause of lock waits: fake clock when headless, else a real sleep.
#include "vorlan/data/lock_pause.h"

#include <chrono>
#include <thread>

#include "platform/console/console.h"

namespace kob::data {

void LockPause::pause(int ms) {
  if (custom_) {
    custom_(ms);
    return;
  }
  Console* con = rt_.findService<Console>();
  if (!realTime_ && con && con->headless()) {
    con->headless()->fakeClock().advance(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace kob::data
