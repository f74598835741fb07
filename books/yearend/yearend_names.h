// The names of the year-end module that other modules call by name, one
// constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::yearend::names {

// The check list of the adjusting entries.
inline constexpr std::string_view kAssest = "KOB_ASSEST";
// Transfers the non-deductible VAT to its cost accounts.
inline constexpr std::string_view kGiraIndetr = "KOB_GIRAINDETR";
// Reverses the revenues whose VAT is suspended.
inline constexpr std::string_view kGiraSospesi = "KOB_GIRASOSPESI";
// Posts the profit or loss of the year.
inline constexpr std::string_view kRilevaUtile = "KOB_RILEVAUTILE";
// Generates the closing of the year.
inline constexpr std::string_view kPrg243 = "PRG243";
// Closes the second series of entries.
inline constexpr std::string_view kChiudiW = "CHIUDIW";
// Whether an account is a balance-sheet one.
inline constexpr std::string_view kContoPatr = "CONTOPATR";
// Deletes the opening or the closing entries.
inline constexpr std::string_view kKillBaBc = "KILLBABC";
// Deletes the opening entries.
inline constexpr std::string_view kPrg242 = "PRG242";
// Deletes the closing entries.
inline constexpr std::string_view kPrg244 = "PRG244";
// Generates the opening of the year.
inline constexpr std::string_view kPrg241 = "PRG241";
// Carries the open items of customers or suppliers.
inline constexpr std::string_view kTrasPart = "TRASPART";
// Whether the current previous-year row is an open item still to carry.
inline constexpr std::string_view kCtrlResid = "CTRLRESID";
// The residual of the current previous-year row.
inline constexpr std::string_view kSaldoDoc = "SALDODOC";
// The payments of an item in the previous year.
inline constexpr std::string_view kGetPagame = "GETPAGAME";
// Carries one open item.
inline constexpr std::string_view kPesca = "PESCA";
// The withholding row of a carried item.
inline constexpr std::string_view kRigaB = "RIGAB";
// The open-item row of a carried item.
inline constexpr std::string_view kRigaL = "RIGAL";
// The balancing opening entry of a party.
inline constexpr std::string_view kQuadraBa = "QUADRABA";
// The carried items of an opening document.
inline constexpr std::string_view kLkpRigHelp = "LKPRIGHELP";

}  // namespace kob::yearend::names
