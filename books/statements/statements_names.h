// The names of the financial statements that other modules call by name,
// one constant each; the registration uses them too.
#pragma once

#include <string_view>

namespace kob::statements::names {

// The balance sheet by account (true) or by ledger (false).
inline constexpr std::string_view kBilancio = "BILANCIO";
// Evaluates every row of a reclassification scheme.
inline constexpr std::string_view kElaboraBilancio = "ELABORABILANCIO";
// The sum of the excess of the accounts of a prefix.
inline constexpr std::string_view kSommaPrg = "SOMMAPRG";

}  // namespace kob::statements::names
