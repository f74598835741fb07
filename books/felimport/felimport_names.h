// The names of the received invoices import that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::felimport::names {

// The metadata file beside a received invoice.
inline constexpr std::string_view kCercaFileMetadato = "CERCAFILEMETADATO";

}  // namespace kob::felimport::names
