// AreaStack: the process-wide stack of work-area numbers behind PUSHAREA and
// POPAREA. PUSHAREA pushes the current area before GETAREA, so a failed
// open still leaves an entry to pop. POPAREA on an empty stack raises
// "Database Stack error" (VORLAN 2001, severity error) to the handlers.
// One per Runtime: rt.service<kob::data::AreaStack>().
#pragma once

#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::data {

class AreaStack {
 public:
  static constexpr int kStackError = 2001;

  explicit AreaStack(Runtime& rt) : rt_(rt) {}

  bool push(std::string_view name, bool reopen = false, bool exclusive = false);
  // False when the stack was empty (after the error was raised and handled).
  bool pop();
  size_t depth() const { return areas_.size(); }

 private:
  Runtime& rt_;
  std::vector<int> areas_;
};

}  // namespace kob::data
