// The names of the trial balance that other modules call by name, one
// constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::balance::names {

// Builds the trial-balance work table of a period.
inline constexpr std::string_view kSituazioneContabile = "SITUAZIONECONTABILE";
// Adds the journal rows of a stretch of dates into the trial balance.
inline constexpr std::string_view kProgSeq = "PROGSEQ";
// Adds a party's amounts of the trial balance to its control account.
inline constexpr std::string_view kAggRiepCF = "AGGRIEPCF";
// The company name of the statements' titles.
inline constexpr std::string_view kAzNome = "AZNOME";

}  // namespace kob::balance::names
