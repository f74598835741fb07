// Calling the program's functions by name from C++, for the steps of start-up
// and of the error handler that later parts of the program provide (logo,
// update test, company selection, message boxes, logout): a function that is
// not registered yet is skipped. Each call shows in the error log's trace.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::app {

// The function's result; nothing when no function of that name is registered.
std::optional<Value> callIfRegistered(Runtime& rt, std::string_view name, std::vector<Value> args = {});

}  // namespace kob::app
