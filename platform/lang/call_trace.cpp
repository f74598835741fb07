// The stack of calls in progress shown by the error log.
#include "platform/lang/call_trace.h"

#include <algorithm>

namespace kob {

// A frame ends out of order only when frames are not strictly nested (a frame
// kept alive by an object that outlives its caller).
void CallFrame::unlinkOutOfOrder() {
  for (CallFrame** at = &trace_.top_; *at; at = &(*at)->below_) {
    if (*at == this) {
      *at = below_;
      return;
    }
  }
}

std::vector<const CallFrame*> CallTrace::frames() const {
  std::vector<const CallFrame*> out;
  for (const CallFrame* f = top_; f; f = f->below_) out.push_back(f);
  std::reverse(out.begin(), out.end());
  return out;
}

size_t CallTrace::depth() const {
  size_t n = 0;
  for (const CallFrame* f = top_; f; f = f->below_) ++n;
  return n;
}

}  // namespace kob
