// The hot-key table.
#include "platform/console/hotkeys.h"

namespace kob {

void HotKeys::bind(int code, HotKeyAction action) {
  if (!action) {
    set_.erase(code);
    return;
  }
  set_[code] = std::move(action);
}

const HotKeyAction* HotKeys::find(int code) const {
  auto it = set_.find(code);
  return it == set_.end() ? nullptr : &it->second;
}

bool HotKeys::run(Runtime& rt, int code, Value* result) const {
  const HotKeyAction* a = find(code);
  if (!a) return false;
  // A copy: the action may rebind or clear the table while it runs.
  HotKeyAction action = *a;
  Value v = action(rt, code);
  if (result) *result = std::move(v);
  return true;
}

}  // namespace kob
