// What a console back end does: show the screen, and turn what the user does
// into events on the keyboard queue within a time limit. The terminal, the
// window and the headless back ends implement it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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

  // Whether the back end draws the characters itself (with a font the
  // program chooses).
  virtual bool drawsGlyphs() const { return false; }
  // Draws with the font family given and shows the screen again; false
  // where the back end keeps a font of its own (a terminal).
  virtual bool setFont(std::string_view /*family*/) { return false; }
  // The picture the back end shows, RGB row by row; false where it draws no
  // pixels of its own.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
  };
  virtual bool capture(Picture& /*out*/) { return false; }
};

}  // namespace kob
