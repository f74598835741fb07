// The application's hot keys.
#include "app/app_hotkeys.h"

#include "app/message_box.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/lang/named_call.h"

namespace kob::app {

void AppHotKeys::install(Runtime& rt) {
  HotKeys& keys = rt.service<Console>().hotKeys();
  // The close key shows a message and returns instead of closing the window.
  keys.bind(key::kClose, [](Runtime& r, int) {
    MessageBox::info(r, "Utilizzare 'Esci' dal menu principale");
    return Value();
  });
  keys.bind(key::kRightDown, [](Runtime& r, int) {
    // Pushing Esc makes a right click act as Esc for whatever reads the keyboard queue next.
    r.service<Console>().queue().push(key::kEsc);
    return Value();
  });
  // When HARDCOPY is not registered the key does nothing and gives an empty value.
  keys.bind(key::kAltF1, [](Runtime& r, int) { return callIfRegistered(r, "HARDCOPY").value_or(Value()); });
  keys.bind(key::kCtrlF1, [](Runtime& r, int) { return callIfRegistered(r, "VRL_SCREENSHOT").value_or(Value()); });
  // Unbinding F1 removes any binding made earlier.
  keys.unbind(key::kF1);
}

}  // namespace kob::app
