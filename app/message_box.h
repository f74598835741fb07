// The messages of start-up and of the error handler: through the program's
// message boxes (VRL_MSGSTOP, VRL_MSGYESNO, VRL_MSGINFO) when they are
// registered; otherwise the text is drawn on the console screen in a plain
// framed box and the default answer is taken at once, without waiting for a
// key. Texts are Windows-1252; "§" and "\n" break lines.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::app {

class MessageBox {
 public:
  static void stop(Runtime& rt, const std::string& text, const std::string& title);
  static void info(Runtime& rt, const std::string& text, const std::string& title = {});
  // True for Yes; without a registered box, `defaultYes`.
  static bool yesNo(Runtime& rt, const std::string& text, const std::string& title, bool defaultYes);
  // The plain framed box on the screen, centred, in colour attribute `attr`.
  static void drawPlain(Runtime& rt, const std::string& text, const std::string& title, uint8_t attr);
};

}  // namespace kob::app
