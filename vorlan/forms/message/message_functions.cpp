// Adapters from call arguments to the message boxes, windows, alerts and
// the file viewer.
#include "vorlan/forms/message/message_functions.h"

#include <cmath>

#include "platform/lang/runtime.h"
#include "vorlan/forms/message/alert.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/message.h"
#include "vorlan/forms/message/message_text.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/progress_view.h"
#include "vorlan/forms/textview.h"
#include "vorlan/forms/window_class.h"

namespace kob::forms {
namespace {

using BoxFunction = int (*)(Runtime&, std::string_view, std::string_view);

// A non-text second argument, nil included, gives the default title.
std::string titleArg(const Args& a) { return a[1].isText() ? a[1].textCopy() : std::string(kDefaultTitle); }

// Each instantiation wraps one box function, fixed at compile time, and turns its int result into
// an integer value.
template <BoxFunction F>
Value numberBox(Runtime& rt, Args& a) {
  return Value::integer(F(rt, messageText(rt, a[0]), titleArg(a)));
}

Value fnYesNo(Runtime& rt, Args& a) { return Value::logical(msgYesNo(rt, messageText(rt, a[0]), titleArg(a))); }
Value fnNoYes(Runtime& rt, Args& a) { return Value::logical(msgNoYes(rt, messageText(rt, a[0]), titleArg(a))); }

Value fnBeep(Runtime& rt, Args&) {
  // The empty name doesn't matter here: playSound ignores its name and beeps.
  playSound(rt, "");
  return Value();
}

// True waits for a key; any number waits up to that many seconds, and zero or less closes the
// window at once; anything else, false included, leaves the window open and returns it.
MessageWait waitArg(const Value& v) {
  if (v.isLogical() && v.asLogical()) return MessageWait::forKey();
  if (v.isNumber()) return MessageWait::upTo(v.asNumber());
  return MessageWait::none();
}

std::optional<int> intOpt(const Value& v) {
  if (!v.isNumber()) return std::nullopt;
  // Floored, so 4.9 becomes 4 and -0.5 becomes -1.
  return static_cast<int>(std::floor(v.asNumber()));
}

Value fnMessage(Runtime& rt, Args& a) {
  MessagePlace place;
  // Without a colour argument place.colour stays empty, and showMessage then takes the same slot
  // itself.
  if (a.has(2)) place.colour = colourArg(a[2], rt.service<ColourSlots>().slot(10));
  place.top = intOpt(a[3]);
  place.left = intOpt(a[4]);
  return Value::object(showMessage(rt, messageText(rt, a[0]), waitArg(a[1]), place));
}

std::vector<std::string> alertCaptions(const Value& v) {
  // A text lists captions separated by the section sign, so "Si§No" gives two buttons, and a
  // trailing mark adds an empty caption.
  if (v.isText()) return splitAt(v.asText(), kLineMark);
  // A number picks the standard captions after flooring: 2.7 gives the two-button set.
  if (v.isNumber()) return alertButtons(static_cast<int>(std::floor(v.asNumber())));
  return alertButtons(1);
}

Value fnAlBox(Runtime& rt, Args& a) {
  AlertSpec desc;
  desc.text = messageText(rt, a[0]);
  desc.captions = alertCaptions(a[1]);
  // Kept 1-based; Alert turns an out-of-range value into the first button.
  desc.selected = a[2].isNumber() ? static_cast<int>(std::floor(a[2].asNumber())) : 1;
  desc.colour = colourArg(a[3], rt.service<ColourSlots>().slot(10));
  return Value::integer(Alert(rt, std::move(desc)).run());
}

Value fnFileBrowse(Runtime& rt, Args& a) { return Value::logical(fileBrowse(rt, a[0].asText())); }

}  // namespace

// Each name maps to an adapter taking the runtime and the argument list; the window class and the
// progress view are set up in the same call.
void registerMessageFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("VRL_MSGINFO", numberBox<msgInfo>);
  f.add("VRL_MSGSTOP", numberBox<msgStop>);
  f.add("VRL_MSGEXCLAMATION", numberBox<msgExclamation>);
  f.add("VRL_MSGOKCANCEL", numberBox<msgOkCancel>);
  f.add("VRL_MSGYESNO", fnYesNo);
  f.add("VRL_MSGNOYES", fnNoYes);
  f.add("VRL_MSGYESNOCANCEL", numberBox<msgYesNoCancel>);
  f.add("VRL_MSGRETRYCANCEL", numberBox<msgRetryCancel>);
  f.add("VRL_MSGBEEP", fnBeep);
  f.add("MESSAGE", fnMessage);
  f.add("ALBOX", fnAlBox);
  f.add("FILEBROWSE", fnFileBrowse);
  registerWindowClass(rt);
  installProgressView(rt);
}

}  // namespace kob::forms
