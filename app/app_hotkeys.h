// The hot keys active everywhere in the application: the window's close box
// tells the user to leave through the menu; the right mouse button puts Esc
// in the keyboard queue; Alt+F1 prints the screen (HARDCOPY); Ctrl+F1 saves
// a screenshot (VRL_SCREENSHOT); F1 does nothing.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::app {

class AppHotKeys {
 public:
  static void install(Runtime& rt);
};

}  // namespace kob::app
