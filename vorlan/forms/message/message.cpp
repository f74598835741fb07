// The message window: layout, drawing and the optional wait.
#include "vorlan/forms/message/message.h"

#include <algorithm>
#include <cmath>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/message_text.h"

namespace kob::forms {
namespace {

// A key or a left click ends a wait; mouse moves and other events do not.
bool endsWait(const KeyEvent& ev) {
  if (ev.code == key::kNone) return false;
  // Among mouse events only a left press ends the wait; resize and close events don't count as
  // keys.
  if (ev.isMouse()) return ev.code == key::kLeftDown;
  return ev.code != key::kResize && ev.code != key::kClose;
}

void waitForKey(Console& con) {
  while (!endsWait(con.inkey(-1))) {
  }
}

void waitUpTo(Console& con, double seconds) {
  // The negated test also returns at once for zero, negative or NaN seconds.
  if (!(seconds > 0)) return;
  // Seconds are capped at 1e9 before conversion so the millisecond count fits in int64; 2.5
  // seconds gives a deadline 2500 ms ahead.
  const int64_t deadline = con.clock().nowMs() + static_cast<int64_t>(std::llround(std::min(seconds, 1e9) * 1000));
  for (;;) {
    const int64_t left = deadline - con.clock().nowMs();
    if (left <= 0) return;
    // Each poll waits at most the time left, capped at 2^30 ms to fit the int parameter; an event
    // that doesn't end the wait loops back and recomputes what is left.
    if (endsWait(con.inkey(static_cast<int>(std::min<int64_t>(left, 1 << 30))))) return;
  }
}

}  // namespace

Ref<Window> showMessage(Runtime& rt, std::string_view text, MessageWait wait, MessagePlace place) {
  Console& con = rt.service<Console>();
  Screen& s = con.screen();
  std::vector<std::string> lines = splitMessageLines(text);
  // At most maxRow - 4 lines are kept, and never a negative count.
  lines.resize(std::min(lines.size(), static_cast<size_t>(std::max(s.maxRow() - 4, 0))));
  const int count = static_cast<int>(lines.size());
  const int width = std::min(std::max(20, longestLine(lines)), s.maxCol() - 4);
  int top = place.top.value_or((s.maxRow() - count) / 2);
  // A given left is used only together with a given top; otherwise the window is centred
  // horizontally.
  int left = place.top && place.left ? *place.left : (s.maxCol() - width) / 2;
  const uint8_t colour = place.colour.value_or(rt.service<ColourSlots>().slot(10));
  auto w = makeRef<Window>();
  {
    Screen::Batch batch(s);
    w->init(rt, WindowSpec{top - 1, left - 1, width + 2, count + 4, 1, "", "", colour, false});
    for (int i = 0; i < count; ++i) s.write(top + 1 + i, left, centred(lines[static_cast<size_t>(i)], width), colour);
  }
  // With no wait the window is returned open, and closing it is the caller's job.
  if (wait.kind == MessageWait::Kind::None) return w;
  try {
    if (wait.kind == MessageWait::Kind::Key) waitForKey(con);
    else waitUpTo(con, wait.seconds);
  } catch (...) {
    // An exception while waiting still closes the window before it propagates.
    w->close(rt);
    throw;
  }
  w->close(rt);
  return w;
}

}  // namespace kob::forms
