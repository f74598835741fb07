// Calling a registered function by name from C++: the steps that other parts
// of the program provide (start-up, error handler, menu, company selection,
// forms). A function that is not registered is skipped and the caller
// decides what its absence means. Each call shows in the call trace, as a
// call by name from an expression does.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob {

// The function's result; nothing when no function of that name is registered
// (names ignore case).
std::optional<Value> callIfRegistered(Runtime& rt, std::string_view name, std::vector<Value> args = {});

// The result as a logical: `absent` when the function is not registered,
// false when it gives anything but a logical.
bool callLogicalIfRegistered(Runtime& rt, std::string_view name, std::vector<Value> args, bool absent);

// A function a higher part of the program lends to a lower one that must
// call it without depending on it: the lower part declares the slot in a
// public header of its own, the higher part fills it when it registers. An
// empty slot is a part not in the program; the calls below then behave as
// the calls of a function not registered.
struct LentFunction {
  std::string_view name;  // as the call trace shows it
  NativeFunction fn = nullptr;
  explicit operator bool() const { return fn != nullptr; }
};

std::optional<Value> callLent(Runtime& rt, const LentFunction& f, std::vector<Value> args = {});
bool callLogicalLent(Runtime& rt, const LentFunction& f, std::vector<Value> args, bool absent);

// As above, on arguments that stay the caller's: an argument the function
// assigns (as a by-reference argument of an expression) changes in `args`.
std::optional<Value> callLentOn(Runtime& rt, const LentFunction& f, std::span<Value> args);
std::optional<Value> callRegisteredOn(Runtime& rt, std::string_view name, std::span<Value> args);

}  // namespace kob
