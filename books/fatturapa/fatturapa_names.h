// The names of the e-invoice generation module that other modules call by
// name, one constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::fatturapa::names {

// Generates the XML of an issued invoice.
inline constexpr std::string_view kFtelGenera = "FTELGENERA";

}  // namespace kob::fatturapa::names
