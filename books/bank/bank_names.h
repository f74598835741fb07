// The names of the bank module that its forms and menu call by name, one
// constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::bank::names {

// One field of the bank-receipt file.
inline constexpr std::string_view kFormattaM = "FORMATTAM";
// The total of the chosen bank receipts in their selection list.
inline constexpr std::string_view kRibaKey = "RIBAKEY";
// The check of the creditor's IBAN in the issue form.
inline constexpr std::string_view kCtrlIbanRiba = "CTRLIBANRIBA";
// Issue and withdrawal of bank receipts.
inline constexpr std::string_view kRibaIssue = "M_PRG571";
inline constexpr std::string_view kRibaWithdraw = "M_PRG572";
// The schedule of the issued bank receipts.
inline constexpr std::string_view kRibaSchedule = "M_PRG573";
// The rows of a statement's workbook imported.
inline constexpr std::string_view kGeneraRigheEc = "GENERARIGHEEC";
// The grid of a statement's rows: its start and its end.
inline constexpr std::string_view kTabEc = "TABEC";
// The bank statement import: its menu entry, its save, the choice of the
// workbook and the reference of a row to an open item.
inline constexpr std::string_view kImportEc = "IMPORTEC";
inline constexpr std::string_view kMemImpEc = "MEMIMPEC";
inline constexpr std::string_view kSceglieEc = "SCEGLIEC";
inline constexpr std::string_view kEcSalda = "ECSALDA";

}  // namespace kob::bank::names
