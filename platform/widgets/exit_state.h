// The exit states of a field editor: how the field was left, which tells the
// form reader where to go next.
#pragma once

namespace kob::widgets {

enum class ExitState : int {
  Stay = 0,        // still editing
  Up = 1,          // previous field
  Down = 2,        // next field
  Top = 3,         // first field
  Bottom = 4,      // last field
  Enter = 5,       // Enter (next field)
  Write = 6,       // confirm: the form ends
  Escape = 7,      // Esc: the form ends, the edit undone
  When = 8,        // the entry condition refused the field
  Shortcut = 9,    // an accelerator chose the next field
  MouseHit = 10,   // a click on another field
  JumpFailed = 15  // jump to the field that failed the whole-form check
};

}  // namespace kob::widgets
