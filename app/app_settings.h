// The global settings the application fixes at start: break key off, Enter
// to leave a full field, dates dd/mm/yyyy, deleted records hidden, exact
// comparisons, fixed decimals, wrapping menus, epoch current year - 99,
// structural indexes opened with their first order selected, 1024-byte memo
// blocks, "/" separators, every keyboard, mouse and window event, cursor off;
// and the table driver's settings (driver, lock scheme, FPT memos).
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::app {

class AppSettings {
 public:
  static void applyGlobal(Runtime& rt);
  static void applyDriver(Runtime& rt, const std::string& driver);
};

}  // namespace kob::app
