// Calls by name from the company selection.
#include "company/selection_named_call.h"

#include "platform/lang/call_trace.h"

namespace kob::company {

std::optional<Value> NamedCall::run(Runtime& rt, std::string_view name, std::vector<Value> args) {
  const FunctionRegistry::Entry* fn = rt.functions().find(name);
  // A missing entry, or an entry without a function, gives nothing. The CallFrame names the callee
  // for the duration of the call, and `args` backs the span until the call returns.
  if (!fn || !fn->fn) return std::nullopt;
  Args a{std::span<Value>(args)};
  CallFrame frame(rt, fn->name, &a);
  return fn->fn(rt, a);
}

bool NamedCall::logical(Runtime& rt, std::string_view name, std::vector<Value> args, bool absent) {
  std::optional<Value> v = run(rt, name, std::move(args));
  if (!v) return absent;
  return v->isLogical() && v->asLogical();
}

}  // namespace kob::company
