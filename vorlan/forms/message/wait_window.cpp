// The wait notice closed by its owner's scope.
#include "vorlan/forms/message/wait_window.h"

namespace kob::forms {

WaitWindow::WaitWindow(Runtime& rt) : rt_(rt) {}

WaitWindow::WaitWindow(Runtime& rt, std::string_view text, MessagePlace place) : rt_(rt) { show(text, place); }

WaitWindow::~WaitWindow() { close(); }

void WaitWindow::show(std::string_view text, MessagePlace place) {
  // Closing first makes a second show() replace the earlier notice, so the earlier one is not left
  // drawn under the new one.
  close();
  window_ = showMessage(rt_, text, MessageWait::none(), place);
}

void WaitWindow::close() {
  if (window_) window_->close(rt_);
  // Resetting the reference after closing makes any later close(), including the destructor's, do
  // nothing.
  window_ = Ref<Window>();
}

}  // namespace kob::forms
