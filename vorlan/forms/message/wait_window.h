// WaitWindow: a wait notice ("Attendere prego ... elaborazione in corso")
// owned by a scope. The notice is a message window that does not wait; the
// guard closes it when the scope ends, on every return path and when an
// exception passes, so that no notice is left drawn behind later screens.
//
//   {
//     forms::WaitWindow wait(rt, "Attendere prego \xA7\xA7 elaborazione in corso");
//     ... the job ...
//   }  // closed here, or earlier with wait.close()
#pragma once

#include <string_view>

#include "platform/core/ref.h"
#include "vorlan/forms/message/message.h"
#include "vorlan/forms/window.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

class WaitWindow {
 public:
  // Nothing shown until show().
  explicit WaitWindow(Runtime& rt);
  WaitWindow(Runtime& rt, std::string_view text, MessagePlace place = {});
  ~WaitWindow();
  WaitWindow(const WaitWindow&) = delete;
  WaitWindow& operator=(const WaitWindow&) = delete;

  // Shows `text`, closing the notice shown before.
  void show(std::string_view text, MessagePlace place = {});
  // Puts back what was under the notice; a second close changes nothing.
  void close();
  bool isOpen() const { return window_ && window_->isOpen(); }
  // The open notice (to write progress inside its frame), or null.
  const Window* window() const { return isOpen() ? window_.get() : nullptr; }

 private:
  Runtime& rt_;
  Ref<Window> window_;
};

}  // namespace kob::forms
