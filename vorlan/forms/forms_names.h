// The names of the form engine's functions that the modules call by name,
// one constant each; the engine's registration uses them too.
#pragma once

#include <string_view>

namespace kob::forms::names {

// Runs a data-entry form by its name.
inline constexpr std::string_view kDataEntry = "DATAENTRY";
// Runs a grid form over a table.
inline constexpr std::string_view kTabEntry = "TABENTRY";
// Writes the fields of the active form back.
inline constexpr std::string_view kSaveGets = "SAVEGETS";
// Puts a value into a field of the running form and draws it again.
inline constexpr std::string_view kForceRepl = "FORCEREPL";
// Whether every field of the active form passes its check.
inline constexpr std::string_view kAllValid = "ALL_VALID";
// Shows a value of a table field at a place of the screen.
inline constexpr std::string_view kDispOutAt = "VRL_DISPOUTAT";
// A pick list over an array.
inline constexpr std::string_view kZoomArray = "ZOOMARRAY";

}  // namespace kob::forms::names
