// The names of the invoices module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::invoices::names {

// Shows the totals of the VAT grid.
inline constexpr std::string_view kTDisTotVe = "TDISTOTVE";
// The invoice editor of the document form.
inline constexpr std::string_view kGstPnFatt = "GSTPNFATT";
// The first VAT code of a nature ("N4" -> its code), "000" when none.
inline constexpr std::string_view kNaturaToCodIva = "NATURATOCODIVA";

}  // namespace kob::invoices::names
