// The key codes of the window's keys: an SDL key symbol with the modifiers
// held becomes the code the terminal and the headless console give for the
// same key (function keys with Shift, Ctrl and Alt, Ctrl and Alt with
// letters and digits, the cursor and editing keys with Ctrl and Alt, the
// keypad without Num Lock). Printable characters come as typed text
// instead, except with Ctrl or Alt.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/console/keys.h"

namespace kob {

class WindowKeys {
 public:
  // The modifier bits (key::kShift, kCtrl, kAlt) of SDL modifier flags.
  static uint8_t modifiers(unsigned sdlMods);
  // The event of a key pressed; code 0 for a key that gives text, or none.
  static KeyEvent keyDown(int sdlSym, unsigned sdlMods);
  // The events of typed text (UTF-8): one per character, in the program's
  // code page (a close letter where it lacks one, else key::kLostChar).
  static std::vector<KeyEvent> text(std::string_view utf8);
};

}  // namespace kob
