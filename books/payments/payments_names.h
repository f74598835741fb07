// The names of the payments module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::payments::names {

// The amount paid of an open item.
inline constexpr std::string_view kGetPagAut = "GETPAGAUT";
// Prepares the automatic payment of a document.
inline constexpr std::string_view kPrepPagAut = "PREPPAGAUT";

}  // namespace kob::payments::names
