// The names of functions that modules not built yet will register, one
// constant each. The modules built so far call them by these constants and
// say in Italian that the function is not available yet while nothing is
// registered under the name; the layer check accepts a name called by the
// program only when a module registers it or it is on this list. A name
// leaves the list when its module registers it (and offers it in its
// <module>_names.h).
#pragma once

#include <string_view>

namespace kob::common::to_come {

// The card of a fixed asset.
inline constexpr std::string_view kKobGestCespite = "KOB_GESTCESPITE";
// The error level the program ends with.
inline constexpr std::string_view kErrorLevel = "ERRORLEVEL";
}  // namespace kob::common::to_come
