// The names of the warehouse module that other modules call by name, one
// constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::warehouse::names {

}  // namespace kob::warehouse::names
