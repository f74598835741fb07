// The local date and time as text, in a strftime format ("%Y%m%d", "%H:%M:%S").
#pragma once

#include <string>

namespace kob::archives {

std::string localClock(const char* format);

}  // namespace kob::archives
