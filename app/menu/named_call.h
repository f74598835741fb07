// Calling the program's functions by name from the menu: entry functions of
// the items and the steps the menu takes from other parts of the program
// (rights, logout, table opening). A function not registered yet is skipped.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::menu {

// The function's result; nothing when no function of that name is registered.
std::optional<Value> callByName(Runtime& rt, std::string_view name, std::vector<Value> args = {});

}  // namespace kob::menu
