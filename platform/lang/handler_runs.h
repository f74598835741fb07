// HandlerRuns: how many times Runtime::raise() has run an error handler, a
// Runtime service. A handler may change anything (select another area, for
// one): the expression evaluator compares the count to know that no handler
// ran since it last looked.
#pragma once

#include <cstdint>

namespace kob {

struct HandlerRuns {
  uint64_t count = 0;
};

}  // namespace kob
