// Clipboard: the text that Ctrl+C and Ctrl+X copy and Ctrl+V pastes in the
// field and memo editors. One per Runtime (rt.service<Clipboard>()).
#pragma once

#include <string>

namespace kob::widgets {

struct Clipboard {
  std::string text;  // Windows-1252
};

}  // namespace kob::widgets
