// The console of the application: its own window on a desktop (drawn with
// the font of the application object), else the terminal when the process
// has one (a terminal keeps its own font: the font name is kept in the
// application object for the customisation, not applied). The setting
// SCHERMO of the installation forces one: FINESTRA or TERMINALE. 128 columns, the program's
// 16-colour palette, the window title, mouse at row 0, column 0, the screen
// cleared in the colour of slot 1 with the cursor at the top left.
#pragma once

#include <cstdint>
#include <string>

#include "platform/lang/runtime.h"

namespace kob::app {

class AppConsole {
 public:
  // Returns whether the window or the terminal back end is in use;
  // `useTerminal` false keeps the headless console.
  static bool open(Runtime& rt, const std::string& title, bool useTerminal, const std::string& font);
  // The back end the setting asks for: 'W' window, 'T' terminal, 0 the
  // window when a display is named, else the terminal.
  static char wanted(Runtime& rt);
  // Clears the screen in `attr` and puts the cursor at the top left; the
  // attribute becomes the screen colour (the COLOR setting).
  static void clear(Runtime& rt, uint8_t attr);
  // On a terminal narrower than the screen, says in a box how wide it must
  // be (the forms would be cut without a word otherwise).
  static void checkWidth(Runtime& rt);
};

}  // namespace kob::app
