// The names of the fixed-asset module that other modules call by name, one
// constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::assets::names {

// The depreciation run of the year (the year-end passes its date).
inline constexpr std::string_view kAmmCiv = "KOB_AMMCIV";

}  // namespace kob::assets::names
