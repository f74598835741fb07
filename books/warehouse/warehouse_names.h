// The names of the warehouse module that other modules call by name, one
// constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::warehouse::names {

// The due dates of a payment code.
inline constexpr std::string_view kGetScadPag = "GETSCADPAG";
// Prints a sale document.
inline constexpr std::string_view kStampaDoc = "STAMPADOC";

// The stock of an article over all dates.
inline constexpr std::string_view kCalcGiacenza = "CALCGIACENZA";
// The stock of a lot of an article.
inline constexpr std::string_view kCalcGiacenzaLotto = "CALCGIACENZALOTTO";
// The next number of a delivery-note type.
inline constexpr std::string_view kMaxCodB = "MAXCODB";
// Recomputes and prints the lots.
inline constexpr std::string_view kRebuildLotti = "REBUILDLOTTI";

// The editor of warehouse documents.
inline constexpr std::string_view kGstMovMag = "GSTMOVMAG";
// Removes a warehouse document.
inline constexpr std::string_view kDelMvPnM = "DELMVPNM";
// Reads the warehouse rows of a document into the edit copy.
inline constexpr std::string_view kReadFattMag = "READFATTMAG";
// The preparation function of the warehouse grid.
inline constexpr std::string_view kPrepDocM = "PREPDOCM";

// The delivery destinations picked on a customer's code.
inline constexpr std::string_view kLkpDCli = "LKPDCLI";
// The commercial data of a customer or supplier (form "vidafa").
inline constexpr std::string_view kKobVidAfa = "KOB_VIDAFA";

}  // namespace kob::warehouse::names
