// NamedCall: calls from the company selection to functions that other parts
// of the program register by name (the archive version test TESTVER, the
// warehouse flag SETTAFLAGMAGA, the backup ZIPAZ). A function that is not
// registered gives nothing, and the caller decides what its absence means.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::company {

class NamedCall {
 public:
  // The function's result; nothing when no function of that name exists.
  static std::optional<Value> run(Runtime& rt, std::string_view name, std::vector<Value> args = {});
  // The result as a logical: `absent` when the function is missing, false
  // when it gives anything but a logical.
  static bool logical(Runtime& rt, std::string_view name, std::vector<Value> args, bool absent);
};

}  // namespace kob::company
