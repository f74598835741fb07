// The names of the VAT module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::vat::names {

// The cash-basis register, or the list of suspended invoices.
inline constexpr std::string_view kPrg32Sosp = "PRG32_SOSP";
// The settlement communication of a final settlement.
inline constexpr std::string_view kIvpGenera = "IVPGENERA";

}  // namespace kob::vat::names
