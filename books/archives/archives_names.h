// The names of the archive functions other modules call by name.
#pragma once

#include <string_view>

namespace kob::archives::names {

// The backup of a company's year (prefix) -> logical.
inline constexpr std::string_view kZipAz = "ZIPAZ";
// The restore of a chosen backup archive.
inline constexpr std::string_view kEsplodiFile = "ESPLODIFILE";
// The archive version test (program version, version code) -> logical, true
// when the program must not go on.
inline constexpr std::string_view kTestVer = "TESTVER";

// The copy of the current user record into other companies (key of the user card).
inline constexpr std::string_view kCopyUte = "COPYUTE";
// Draws the logo at start.
inline constexpr std::string_view kDispLogo = "DISPLOGO";

}  // namespace kob::archives::names
