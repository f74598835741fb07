// The Runtime: function registry, error handlers, services.
#include "platform/lang/runtime.h"

#include <algorithm>
#include <atomic>

#include "platform/core/text.h"

namespace kob {

std::string upperName(std::string_view name) { return upperAscii(name); }

void FunctionRegistry::add(std::string_view name, NativeFunction fn) {
  // The key is the upper-case name, so "aadd" and "AADD" share one entry.
  std::string key = upperName(name);
  auto found = map_.find(key);
  if (found != map_.end()) {
    // An existing entry is updated where it stands, so pointers held to it stay valid and now
    // reach the new function.
    found->second->fn = fn;
    // The new function has not been vouched for, so any earlier markPure no longer applies.
    found->second->pure = false;
    return;
  }
  auto entry = std::make_unique<Entry>();
  entry->name = key;
  entry->fn = fn;
  map_[key] = std::move(entry);
}

void FunctionRegistry::markPure(std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (auto it = map_.find(upperName(n)); it != map_.end()) it->second->pure = true;
}

const FunctionRegistry::Entry* FunctionRegistry::find(std::string_view name) const {
  auto it = map_.find(upperName(name));
  return it == map_.end() ? nullptr : it->second.get();
}

std::vector<std::string> FunctionRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(map_.size());
  for (const auto& [k, v] : map_) out.push_back(k);
  // The map keeps no order, so names are sorted to give the same list each time.
  std::sort(out.begin(), out.end());
  return out;
}

Runtime::Runtime() = default;

Runtime::~Runtime() {
  // Newest first; a service gone is no longer found by the ones still alive.
  while (!serviceOrder_.empty()) {
    // Copied before pop_back, which would otherwise destroy the element still in use.
    const OwnedService last = serviceOrder_.back();
    serviceOrder_.pop_back();
    // The slot is cleared before the destructor runs, so the dying service is no longer found by
    // lookups made from that destructor.
    slots_[last.id] = nullptr;
    last.destroy(last.ptr);
  }
}

size_t Runtime::nextServiceId() {
  // Numbers are shared by all Runtimes of the process; the counter needs only to hand out each
  // number once, so relaxed ordering is enough.
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Value Runtime::raise(Ref<ErrorObject> error) {
  // Only an error without an expression of its own gets the current site; an error raised again
  // keeps where it first came from.
  if (error && error->expression.empty() && evalSite_.text) {
    error->expression = *evalSite_.text;
    error->position = evalSite_.position;
  }
  if (!handlers_.empty()) {
    // The handler runs outside itself: an error raised inside it goes to the
    // next one out.
    ErrorHandler h = handlers_.back();
    handlers_.pop_back();
    std::optional<Value> result;
    try {
      result = h(*this, *error);
    } catch (...) {
      // On any exception from the handler it is put back before rethrowing, so the stack is the
      // same as before the call.
      handlers_.push_back(std::move(h));
      throw;
    }
    handlers_.push_back(std::move(h));
    if (result) return *result;
  }
  // No handler, or a handler that gave no value: the error leaves as ErrorUnwind.
  throw ErrorUnwind(std::move(error));
}

void Runtime::fail(Ref<ErrorObject> error) {
  // raise() takes the error by move, so a second reference keeps it for the throw below.
  Ref<ErrorObject> keep = error;
  raise(std::move(error));
  // Even when a handler supplies a value, fail() still unwinds with the same error.
  throw ErrorUnwind(std::move(keep));
}

Runtime::HandlerScope::HandlerScope(Runtime& rt, ErrorHandler h) : rt_(rt) {
  rt_.handlers_.push_back(std::move(h));
}

// Pops the back entry: scopes must end in reverse order of creation, and raise() has put any
// handler it popped back by then.
Runtime::HandlerScope::~HandlerScope() { rt_.handlers_.pop_back(); }

}  // namespace kob
