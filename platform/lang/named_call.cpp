// Calls by name from C++ through the function registry.
#include "platform/lang/named_call.h"

#include <span>
#include <utility>

#include "platform/lang/call_trace.h"

namespace kob {

std::optional<Value> callIfRegistered(Runtime& rt, std::string_view name, std::vector<Value> args) {
  const FunctionRegistry::Entry* fn = rt.functions().find(name);
  if (!fn || !fn->fn) return std::nullopt;
  Args a{std::span<Value>(args)};
  CallFrame frame(rt, fn->name, &a);
  return fn->fn(rt, a);
}

bool callLogicalIfRegistered(Runtime& rt, std::string_view name, std::vector<Value> args, bool absent) {
  std::optional<Value> v = callIfRegistered(rt, name, std::move(args));
  if (!v) return absent;
  return v->isLogical() && v->asLogical();
}

}  // namespace kob
