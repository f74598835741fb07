// The names of the warehouse module that other modules call by name, one
// constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::warehouse::names {

// The due dates of a payment code.
inline constexpr std::string_view kGetScadPag = "GETSCADPAG";
// Prints a sale document.
inline constexpr std::string_view kStampaDoc = "STAMPADOC";

}  // namespace kob::warehouse::names
