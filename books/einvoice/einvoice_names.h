// The names of the electronic invoice module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::einvoice::names {

// Extracts the attachments of an invoice XML.
inline constexpr std::string_view kXmlEstraiAllegato = "XMLESTRAIALLEGATO";
// Generates the XML of an issued invoice.
inline constexpr std::string_view kFtelGenera = "FTELGENERA";
// The nature of a VAT code for a fiscal regime.
inline constexpr std::string_view kFelNatura = "FELNATURA";

}  // namespace kob::einvoice::names
