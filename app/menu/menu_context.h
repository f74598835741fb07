// MenuContext: what decides the shape of the main menu when it is built: the
// user's right 16 (full or reduced tree), the company's warehouse flag
// `MAGA`, the company code `CODAZ` and whether the maker's launcher started
// the program (switch "/R:" with the value "DJQ").
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::menu {

// The right that gives the full menu instead of the reduced one.
inline constexpr int kRightFullMenu = 16;

struct MenuContext {
  bool fullRights = true;
  bool warehouse = false;
  std::string company;
  bool launcher = false;

  // Reads the context now: right 16 of the logged-in user (asked without a
  // message), `MAGA` and `CODAZ` from the public variables, "/R:" from the
  // command line.
  static MenuContext current(Runtime& rt);
};

}  // namespace kob::menu
