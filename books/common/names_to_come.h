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
// The outside-data importers started from the service menu by name.
inline constexpr std::string_view kGetPs = "GETPS";
inline constexpr std::string_view kGetPn = "GETPN";
inline constexpr std::string_view kGetAcq = "GETACQ";
inline constexpr std::string_view kLabAna = "LABANA";
inline constexpr std::string_view kVesKar = "VESKAR";
inline constexpr std::string_view kZolp = "ZOLP";
inline constexpr std::string_view kPassCx = "PASSCX";
inline constexpr std::string_view kBremutal = "BREMUTAL";
inline constexpr std::string_view kHolpen = "HOLPEN";
inline constexpr std::string_view kNafta = "NAFTA";
inline constexpr std::string_view kKrevoNew = "KREVONEW";

}  // namespace kob::common::to_come
