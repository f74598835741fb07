// The names of the report layer's functions that the modules call by name,
// one constant each; the layer's registration uses them too.
#pragma once

#include <string_view>

namespace kob::report::names {

// Asks for a folder.
inline constexpr std::string_view kShBrowseForFolder = "SHBROWSEFORFOLDER";

}  // namespace kob::report::names
