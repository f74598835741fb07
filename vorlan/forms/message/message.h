// The framed message window (MESSAGE): wait notices and progress messages
// that stay on screen while a job runs, or wait for a key.
//
// The text's lines are separated by "§" (line ends also break); at most
// last row - 4 lines are shown, each at most last column - 4 characters wide
// and centred in the window's width (at least 20). Without a top the window
// is centred on the screen. The window is returned open unless the message
// waited; the caller closes it with Window::close when the job ends.
//
//   Ref<Window> w = showMessage(rt, "Elaborazione in corso...");
//   ... the job ...
//   w->close(rt);
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/ref.h"
#include "vorlan/forms/window.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

// How a message waits: not at all, for a key or left click, or for one of
// them up to a number of seconds. After a wait the window is closed.
struct MessageWait {
  enum class Kind { None, Key, Seconds };
  Kind kind = Kind::None;
  double seconds = 0;

  static MessageWait none() { return {}; }
  static MessageWait forKey() { return {Kind::Key, 0}; }
  static MessageWait upTo(double s) { return {Kind::Seconds, s}; }
};

struct MessagePlace {
  std::optional<uint8_t> colour;  // default: application colour slot 10
  std::optional<int> top;         // default: centred
  std::optional<int> left;        // default: centred
};

Ref<Window> showMessage(Runtime& rt, std::string_view text, MessageWait wait = {}, MessagePlace place = {});

}  // namespace kob::forms
