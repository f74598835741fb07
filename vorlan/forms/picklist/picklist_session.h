// PickSession: what every pick list does around its key loop. While a
// session lives the cursor is hidden, the hot keys are cleared and the key
// bar's click map is the list's; the destructor puts back the cursor, the
// hot keys and the click map of the screen below, whatever way the list
// ends (an error of a key function included).
//
// The static helpers set up the parts shared by all lists on a browser: the
// list's one column with its colours, header and footer, the caller's
// listed keys (each runs the key function with the browser and the
// key code; its result goes back to the loop, -1 ending it), the left-click
// handler, and the loop itself with its after-key expression.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/console/hotkeys.h"
#include "platform/console/screen.h"
#include "platform/widgets/browser.h"
#include "vorlan/forms/keys/keybar.h"
#include "vorlan/forms/picklist/picklist_frame.h"
#include "vorlan/forms/picklist/picklist_options.h"

namespace kob::forms {

class PickSession {
 public:
  PickSession(Runtime& rt, const KeyBar& bar);
  ~PickSession();
  PickSession(const PickSession&) = delete;
  PickSession& operator=(const PickSession&) = delete;

  // The list's one column, `text()` cut or blank-padded to `width`; the
  // colours, the options' header and footer, and the separator lines under
  // the header and over the footer in the top piece of frame style `style`.
  static void dressList(widgets::TableBrowser& b, int width, std::function<std::string()> text,
                        const std::vector<uint8_t>& colours, const PickOptions& opts, int style);
  // Binds each key of the caller's list to the key function (or, without
  // one, to the entry's own expression after "|").
  static void bindKeys(Runtime& rt, widgets::TableBrowser& b, const PickOptions& opts);
  // A left click: on the bar or on "?" / "X" it queues that key and the
  // loop goes on; elsewhere the browser moves to the clicked cell.
  static void bindLeftClick(Runtime& rt, widgets::TableBrowser& b, const PickFrame& frame);
  // VRL_TBMOUSE for a browser with a frame around it and a key bar on
  // `barRow` from `barLeft` to `barRight`: a left click on the bar queues
  // the key under it (through the click map in front), a click on the
  // frame's "X" or "?" queues Esc or F1; otherwise the browser moves to the
  // clicked cell. Returns 0 (the loop goes on).
  static int mouse(Runtime& rt, widgets::TableBrowser& b, const KeyEvent& ev, int barRow, int barLeft,
                   int barRight);
  // The key loop: runs until an event ends it, evaluating `afterKey` after
  // every other event. Returns the event that ended it.
  static KeyEvent loop(Runtime& rt, widgets::TableBrowser& b, const Value& afterKey);
  // The result of a key function or expression as the loop's: a number is
  // taken as it is, anything else goes on (0).
  static int loopResult(const Value& v);

 private:
  Runtime& rt_;
  CursorShape cursor_;
  HotKeys::Set hotKeys_;
  KeyClickMap::Saved clickMap_;
};

}  // namespace kob::forms
