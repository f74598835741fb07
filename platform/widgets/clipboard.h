// Clipboard: the text that Ctrl+C and Ctrl+X copy and Ctrl+V pastes in the
// field and memo editors. One per Runtime (rt.service<Clipboard>()).
#pragma once

#include <string>

#include "platform/console/keys.h"

namespace kob::widgets {

struct Clipboard {
  std::string text;  // Windows-1252
};

// Ctrl+X, Ctrl+C and Ctrl+V. They share their codes with Down, PgDn and Ins,
// so editors handle them before any hot key bound to those codes.
inline bool isClipboardKey(const KeyEvent& ev) {
  return ev.ctrl() && !ev.isMouse() &&
         (ev.code == key::ctrlLetter('X') || ev.code == key::ctrlLetter('C') || ev.code == key::ctrlLetter('V'));
}

}  // namespace kob::widgets
