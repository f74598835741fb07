// The clock read once per call, in local time.
#include "books/archives/clock_text.h"

#include <ctime>

namespace kob::archives {

std::string localClock(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &t);
  return buf;
}

}  // namespace kob::archives
