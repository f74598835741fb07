// The stack of calls in progress shown by the error log.
#include "platform/lang/call_trace.h"

#include <algorithm>

namespace kob {

CallFrame::CallFrame(CallTrace& trace, std::string_view function, const Args* args, std::string_view module,
                     int line)
    : trace_(trace), function_(function), args_(args), module_(module), line_(line) {
  trace_.frames_.push_back(this);
}

CallFrame::~CallFrame() {
  auto& f = trace_.frames_;
  if (!f.empty() && f.back() == this) {
    f.pop_back();
    return;
  }
  auto it = std::find(f.begin(), f.end(), this);
  if (it != f.end()) f.erase(it);
}

}  // namespace kob
