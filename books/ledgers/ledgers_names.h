// The names of the ledgers module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::ledgers::names {

// The description of an account, customer or supplier.
inline constexpr std::string_view kVisDesCon = "VISDESCON";
// Re-links customer payments to their open items, without questions.
inline constexpr std::string_view kLinkPagam = "KOB_LINKPAGAM";
// Prints the multiple ledger of the accounts chosen.
inline constexpr std::string_view kPrintMastr = "PRINTMASTR";

}  // namespace kob::ledgers::names
