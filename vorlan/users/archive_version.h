// The archive version of the open company folder, kept in `tabe` as the
// record TIPO "#", CODICE the archive code ("100" the company archives),
// DESCR the version text. A version that differs from the program's only
// after the last "." is brought to the program's; a missing record is added
// as "0.0.000". `tabe` that cannot be opened or a record that cannot be
// locked is an error, never a version.
//
//   GETVERSION(program version [, code])   -> the version text, "" on error
#pragma once

#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::users {

struct ArchiveVersion {
  bool ok = false;
  std::string version;  // when ok
  std::string error;    // Italian, when not ok
};

ArchiveVersion archiveVersion(Runtime& rt, std::string_view programVersion, std::string_view code = "000");

// Whether two versions differ only after their last "." (the same "1.6." part).
bool sameVersionLine(std::string_view a, std::string_view b);

void registerArchiveVersionFunctions(Runtime& rt);

}  // namespace kob::users
