// The names of the importers that other modules call by name (the service
// item that starts an importer typed by the user), one constant each; the
// registration uses them too.
#pragma once

#include <string_view>

namespace kob::importers::names {

// Bank statement exported as tab-separated text.
inline constexpr std::string_view kGetPs = "GETPS";
// Cash journal of fixed-position lines.
inline constexpr std::string_view kGetPn = "GETPN";
// Purchase invoices of a fixed-position file, with their suppliers.
inline constexpr std::string_view kGetAcq = "GETACQ";
// Sales invoices of the same file, with their customers.
inline constexpr std::string_view kLabAna = "LABANA";
// The sales import inside the two client companies that use it.
inline constexpr std::string_view kVesKar = "VESKAR";
inline constexpr std::string_view kZolp = "ZOLP";
// The exports of another accounting package, and its account conversion.
inline constexpr std::string_view kPassCx = "PASSCX";
inline constexpr std::string_view kCxTipConto = "CXTIPCONTO";
// Address book and purchases of a client.
inline constexpr std::string_view kBremutal = "BREMUTAL";
// Parties and documents of a client.
inline constexpr std::string_view kHolpen = "HOLPEN";
// The SQL dump of a client, its statement reader, and the analytic fix.
inline constexpr std::string_view kNafta = "NAFTA";
inline constexpr std::string_view kReadSqlInsert = "READSQLINSERT";
inline constexpr std::string_view kKrevoNew = "KREVONEW";

// Every importer the service item may start, in the order it lists them.
inline constexpr std::string_view kStartable[] = {kGetPs,    kGetPn,   kGetAcq, kLabAna, kVesKar, kZolp,
                                                  kPassCx,   kBremutal, kHolpen, kNafta,  kKrevoNew};

}  // namespace kob::importers::names
