// What a console back end does: show the screen, and turn what the user does
// into events on the keyboard queue within a time limit. The terminal and the
// headless back ends implement it.
#pragma once

#include <string_view>

#include "platform/console/clock.h"
#include "platform/console/keyqueue.h"
#include "platform/console/screen.h"

namespace kob {

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the screen (only what changed since the last call, where the back
  // end can tell).
  virtual void present(const Screen& screen) = 0;
  // Waits up to `timeoutMs` (negative: without limit, 0: only what is
  // already there) for input and appends it to `queue`. Returns whether it
  // appended anything. `screen` is the screen as it stands (for repainting
  // after a resize, or for the dump of a headless run without input).
  virtual bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) = 0;
  virtual Clock& clock() = 0;

  virtual void beep() {}
  virtual void setTitle(std::string_view /*utf8*/) {}
  // Whether the back end draws its own characters (a window); the
  // terminal's font is the terminal's own.
  virtual bool drawsOwnFont() const { return false; }
  // Draws with the font family given where the back end draws its own
  // characters; false where it does not, or when no font loads.
  virtual bool setFont(std::string_view /*family*/) { return false; }
};

}  // namespace kob
