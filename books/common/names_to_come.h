// The names of functions that modules not built yet will register, one
// constant each. The modules built so far call them by these constants and
// say in Italian that the function is not available yet while nothing is
// registered under the name; the layer check accepts a name called by the
// program only when a module registers it or it is on this list. A name
// leaves the list when its module registers it (and offers it in its
// <module>_names.h).
#pragma once

#include <string_view>

namespace kob::common::to_come {

// The periodic VAT settlement file.
inline constexpr std::string_view kIvpGenera = "IVPGENERA";
// Recomputes the stock of the lots.
inline constexpr std::string_view kRebuildLotti = "REBUILDLOTTI";
// The due dates of a payment code.
inline constexpr std::string_view kGetScadPag = "GETSCADPAG";
// Prints a sale document.
inline constexpr std::string_view kStampaDoc = "STAMPADOC";
// The editor of warehouse documents.
inline constexpr std::string_view kGstMovMag = "GSTMOVMAG";
// Removes the warehouse rows of a document.
inline constexpr std::string_view kDelMvPnM = "DELMVPNM";
// Reads the warehouse rows of an invoice.
inline constexpr std::string_view kReadFattMag = "READFATTMAG";
// Prepares the warehouse rows of an invoice.
inline constexpr std::string_view kPrepDocM = "PREPDOCM";
// The card of a fixed asset.
inline constexpr std::string_view kKobGestCespite = "KOB_GESTCESPITE";
// Links an order of the exchange system to a document.
inline constexpr std::string_view kNsoLink = "NSOLINK";
// The backup of a company.
inline constexpr std::string_view kZipAz = "ZIPAZ";
// Checks the version of the data.
inline constexpr std::string_view kTestVer = "TESTVER";
// Looks for an update of the program.
inline constexpr std::string_view kTestForUpdate = "TESTFORUPDATE";
// Shows the logo at start.
inline constexpr std::string_view kDispLogo = "DISPLOGO";
// The network address of the workstation.
inline constexpr std::string_view kGetMacAddress = "GETMACADDRESS";
// The error level the program ends with.
inline constexpr std::string_view kErrorLevel = "ERRORLEVEL";
// The depreciation run of the fixed assets.
inline constexpr std::string_view kKobAmmCiv = "KOB_AMMCIV";
// Copies a user to another company.
inline constexpr std::string_view kCopyUte = "COPYUTE";

}  // namespace kob::common::to_come
