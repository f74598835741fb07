// Names of the entries of folders that match file masks, disk or "mem:", for
// the program's pick lists of files and company folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/filesystem.h"

namespace kob::util {

// The names (without folder) of the entries matching each of the "§"-separated
// masks ("dati/*.dbf§mem:tmp/*.txt") in turn, in the order the masks are given
// and by name within one mask. Folders are listed only when `attributes`
// holds "D" (any case); names beginning with "." only when `withDots`.
std::vector<std::string> listMatching(const files::FileSystem& fs, std::string_view masks,
                                      std::string_view attributes, bool withDots);

}  // namespace kob::util
