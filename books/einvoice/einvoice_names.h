// The names of the e-invoice register module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::einvoice::names {

// Extracts the attachments of an invoice XML.
inline constexpr std::string_view kXmlEstraiAllegato = "XMLESTRAIALLEGATO";
// The XML of the e-invoice where the register `fel` stands.
inline constexpr std::string_view kFelXml = "FELXML";

}  // namespace kob::einvoice::names
