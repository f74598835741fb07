// The names of the company module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::company::names {

// The folder of a company.
inline constexpr std::string_view kAzFileName = "AZFILENAME";
// Sets the data folders of a company and year.
inline constexpr std::string_view kSetDataPath = "SETDATAPATH";
// Whether the company keeps a warehouse.
inline constexpr std::string_view kSettaFlagMaga = "SETTAFLAGMAGA";
// The choice of company and year.
inline constexpr std::string_view kPrg511 = "PRG511";
// Marks the current user logged in ("*") or out (" ").
inline constexpr std::string_view kLoggaUtente = "LOGGAUTENTE";
// The version of the program.
inline constexpr std::string_view kPrgVersion = "PRGVERSION";
// The folder of the data shared by the companies.
inline constexpr std::string_view kCommonDataPath = "COMMONDATAPATH";

}  // namespace kob::company::names
