// The names of the journal module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::journal::names {

// Makes sure the month-freeze flags of the year exist.
inline constexpr std::string_view kCreaMesi = "CREAMESI";
// The first day of the year in use.
inline constexpr std::string_view kIniDatAnn = "INIDATANN";
// The last day of the year in use.
inline constexpr std::string_view kFinDatAnn = "FINDATANN";
// The grid row above, in the document form.
inline constexpr std::string_view kLineUp = "LINEUP";
// The grid row below, in the document form.
inline constexpr std::string_view kLineDnP = "LINEDNP";
// Confirms the grid row of the document form.
inline constexpr std::string_view kRigaOk = "RIGAOK";
// The journal's document screen (true: one document, typed for it).
inline constexpr std::string_view kPrg11 = "PRG11";
// The class of a document type.
inline constexpr std::string_view kWhatClasDoc = "WHATCLASDOC";
// The check of a VAT grid before it is accepted (pay-now flag).
inline constexpr std::string_view kTabCtrlVe = "TABCTRLVE";
// The account of an automatic account code ("001".."035").
inline constexpr std::string_view kContoAuto = "CONTOAUTO";

}  // namespace kob::journal::names
