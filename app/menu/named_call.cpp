// Calls by name through the function registry.
#include "app/menu/named_call.h"

namespace kob::menu {

std::optional<Value> callByName(Runtime& rt, std::string_view name, std::vector<Value> args) {
  const FunctionRegistry::Entry* entry = rt.functions().find(name);
  if (!entry || !entry->fn) return std::nullopt;
  Args a(args);
  return entry->fn(rt, a);
}

}  // namespace kob::menu
