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

}  // namespace kob::archives::names
