// Asking a window to close as a window manager's close box does: the
// WM_DELETE_WINDOW message of the window manager protocol, sent to the
// window on the display named. Only where the tests are built with the X
// client library (KOB_TEST_X11); the tests that need it are left out
// elsewhere.
#pragma once

#ifdef KOB_TEST_X11
#include <X11/Xlib.h>

#include <string>

namespace kob::testing {

// False when the display cannot be reached.
inline bool askToClose(const std::string& display, unsigned long window) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &ev);
  XFlush(d);
  XCloseDisplay(d);
  return true;
}

}  // namespace kob::testing
#endif
