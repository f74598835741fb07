// The stack of calls in progress shown by the error log.
#include "platform/lang/call_trace.h"

#include <algorithm>

namespace kob {

// A frame ends out of order only when frames are not strictly nested (a frame
// kept alive by an object that outlives its caller).
void CallFrame::unlinkOutOfOrder() {
  auto& f = trace_.frames_;
  auto it = std::find(f.begin(), f.end(), this);
  if (it != f.end()) f.erase(it);
}

}  // namespace kob
