// The names of the tax files module that other modules call by name, one
// constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::taxfiles::names {

// A value as a fixed-width field ("NN", "NU", "CB", "CE").
inline constexpr std::string_view kFormatta = "FORMATTA";
// A date (or its "dd/mm/yyyy" text) as "ddmmyyyy".
inline constexpr std::string_view kFData = "FDATA";
// A date as "ddmmyyyy", zeros for anything else.
inline constexpr std::string_view kDtoSi = "DTOSI";
// The sender record "A" of a communication.
inline constexpr std::string_view kGeneraRecA = "GENERARECA";
// The positional head of a detail record.
inline constexpr std::string_view kRecordPosiz = "RECORDPOSIZ";
// A non-positional field: code, column, value.
inline constexpr std::string_view kCampoNonPosiz = "CAMPONONPOSIZ";
// The sign of a section's totals.
inline constexpr std::string_view kSegnoSezione = "SEGNOSEZIONE";
// The status word of a communication flag.
inline constexpr std::string_view kStatusCds = "STATUSCDS";
// Whether a country lies outside the European Union.
inline constexpr std::string_view kExtraCee = "EXTRACEE";
// The F24 telematic file.
inline constexpr std::string_view kPrg581 = "PRG581";
// The annual VAT communication file.
inline constexpr std::string_view kPrg571 = "PRG571";
// The multi-purpose communication file.
inline constexpr std::string_view kPrg591 = "PRG591";
// The check of the kind of sending of the multi-purpose communication.
inline constexpr std::string_view kCtrlTipoInvio = "CTRLTIPOINVIO";
// The pick list of the kinds of sending.
inline constexpr std::string_view kLkpTipoInvio = "LKPTIPOINVIO";
// The annual VAT communications sent back to ready.
inline constexpr std::string_view kPrg5742 = "PRG5742";
// The multi-purpose communications sent back to ready.
inline constexpr std::string_view kPrg5932 = "PRG5932";
// The F24 forms of a due date sent back to ready.
inline constexpr std::string_view kPrg583 = "PRG583";

}  // namespace kob::taxfiles::names
