// The names of the deletion module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::deletion::names {

// Brings back the XML of a deleted invoice.
inline constexpr std::string_view kRisuscitaXml = "RISUSCITAXML";

}  // namespace kob::deletion::names
