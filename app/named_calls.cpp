// Calls by name from C++.
#include "app/named_calls.h"

#include "platform/lang/call_trace.h"

namespace kob::app {

std::optional<Value> callIfRegistered(Runtime& rt, std::string_view name, std::vector<Value> args) {
  const FunctionRegistry::Entry* fn = rt.functions().find(name);
  if (!fn || !fn->fn) return std::nullopt;
  Args a{std::span<Value>(args)};
  // The frame is built before the call and lives until the call returns, so the call shows in the
  // trace while it runs.
  CallFrame frame(rt, fn->name, &a);
  return fn->fn(rt, a);
}

}  // namespace kob::app
