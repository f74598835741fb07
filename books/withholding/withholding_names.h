// The names of the withholding module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::withholding::names {

// The withholding row of the invoice editor as {field, value} pairs.
inline constexpr std::string_view kKobRigaRit = "KOB_RIGARIT";
// The withholding form of the invoice editor.
inline constexpr std::string_view kVRiten = "VRITEN";
// Reads the withholding variables from a stored row.
inline constexpr std::string_view kKobLeggiRit = "KOB_LEGGIRIT";
// Prepares the withholding payment of a document.
inline constexpr std::string_view kPrepRiten = "PREPRITEN";
// Carries the withholding of a saved document to its table.
inline constexpr std::string_view kTrasfRiten = "TRASFRITEN";

}  // namespace kob::withholding::names
