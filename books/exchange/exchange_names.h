// The names of the exchange module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::exchange::names {

// Shows an invoice XML with its style sheet.
inline constexpr std::string_view kFtelDisplay = "FTELDISPLAY";
// Stores a receipt of the exchange system.
inline constexpr std::string_view kFtelStoreRicevuta = "FTELSTORERICEVUTA";
// The files linked to the current journal document.
inline constexpr std::string_view kLinkedFilesView = "LINKEDFILESVIEW";
// Links an order of the exchange system to a document.
inline constexpr std::string_view kNsoLink = "NSOLINK";
// The attachments of a code (kind, subcode, code).
inline constexpr std::string_view kPdfView = "PDFVIEW";

}  // namespace kob::exchange::names
