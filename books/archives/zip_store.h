// Password-protected zip archives of bare file names through minizip.
//
// writeArchive stores the files of a folder, each encrypted with the
// password, into a new archive written beside its final name and renamed
// into place when complete. extractArchive first checks every entry name (a
// bare file name: no folder, no "..", no absolute path, no drive) and writes
// nothing when one is refused; it then extracts every entry, checked against
// its CRC, into an empty folder.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"

namespace kob::archives {

common::Outcome writeArchive(const std::string& zipPath, const std::string& folder,
                             const std::vector<std::string>& names, const std::string& password);

struct ExtractResult : common::Outcome {
  std::vector<std::string> names;  // the entries extracted
};
ExtractResult extractArchive(const std::string& zipPath, const std::string& folder, const std::string& password);

// Whether an entry name is a bare file name.
bool bareEntryName(const std::string& name);

}  // namespace kob::archives
