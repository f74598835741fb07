// The console of the application: the terminal when the process has one (a
// terminal keeps its own font: the font name is kept in the application
// object for the customisation, not applied), 128 columns, the program's
// 16-colour palette, the window title, mouse at row 0, column 0, the screen
// cleared in the colour of slot 1 with the cursor at the top left.
#pragma once

#include <cstdint>
#include <string>

#include "platform/lang/runtime.h"

namespace kob::app {

class AppConsole {
 public:
  // Returns whether the terminal back end is in use.
  static bool open(Runtime& rt, const std::string& title, bool useTerminal);
  // Clears the screen in `attr` and puts the cursor at the top left; the
  // attribute becomes the screen colour (the COLOR setting).
  static void clear(Runtime& rt, uint8_t attr);
  // On a terminal narrower than the screen, says in a box how wide it must
  // be (the forms would be cut without a word otherwise).
  static void checkWidth(Runtime& rt);
};

}  // namespace kob::app
