// The names of the trial balance that other modules call by name, one
// constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::balance::names {

// Builds the trial-balance work table of a period.
inline constexpr std::string_view kSituazioneContabile = "SITUAZIONECONTABILE";

}  // namespace kob::balance::names
