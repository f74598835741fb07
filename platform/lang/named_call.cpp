// Calls by name from C++ through the function registry.
#include "platform/lang/named_call.h"

#include <span>
#include <utility>

#include "platform/lang/call_trace.h"

namespace kob {

namespace {

// A call's result as a logical: `absent` when there was no result (no such function or an empty
// slot), false for a value that is not a logical, whatever `absent` is.
bool logicalOr(const std::optional<Value>& v, bool absent) {
  if (!v) return absent;
  return v->isLogical() && v->asLogical();
}

}  // namespace

std::optional<Value> callLentOn(Runtime& rt, const LentFunction& f, std::span<Value> args) {
  if (!f) return std::nullopt;
  // Built from a span, Args has no reference slots, so assign() writes straight into the caller's
  // storage behind `args`.
  Args a{args};
  // The frame lives while fn runs, so the call shows in the call trace under f.name; an empty slot
  // returned above without one.
  CallFrame frame(rt, f.name, &a);
  return f.fn(rt, a);
}

std::optional<Value> callLent(Runtime& rt, const LentFunction& f, std::vector<Value> args) {
  // The vector becomes the span, so values the function assigns land in this local copy and are
  // dropped on return.
  return callLentOn(rt, f, args);
}

bool callLogicalLent(Runtime& rt, const LentFunction& f, std::vector<Value> args, bool absent) {
  return logicalOr(callLent(rt, f, std::move(args)), absent);
}

std::optional<Value> callRegisteredOn(Runtime& rt, std::string_view name, std::span<Value> args) {
  const FunctionRegistry::Entry* fn = rt.functions().find(name);
  if (!fn) return std::nullopt;
  // The entry's name is the upper-case key it was stored under, so the trace shows the name in
  // that form.
  return callLentOn(rt, {fn->name, fn->fn}, args);
}

std::optional<Value> callIfRegistered(Runtime& rt, std::string_view name, std::vector<Value> args) {
  return callRegisteredOn(rt, name, args);
}

bool callLogicalIfRegistered(Runtime& rt, std::string_view name, std::vector<Value> args, bool absent) {
  return logicalOr(callIfRegistered(rt, name, std::move(args)), absent);
}

}  // namespace kob
