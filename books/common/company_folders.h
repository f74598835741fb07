// CompanyFolders: the company folders of one year folder. A sub-folder is a
// company folder when its name has a "." that is not its first character:
// the part before the first "." is the company's name, the part after it its
// code. Names compare ignoring case; codes compare as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/filesystem.h"

namespace kob::common {

struct CompanyFolder {
  std::string folder;  // as on disk, e.g. "PILOTA.999"
  std::string name;    // "PILOTA"
  std::string code;    // "999"
};

class CompanyFolders {
 public:
  // Every company folder of `yearFolder`, in name order (case ignored).
  static std::vector<CompanyFolder> all(const files::FileSystem& fs, std::string_view yearFolder);
  // Those whose code is `code`.
  static std::vector<CompanyFolder> withCode(const files::FileSystem& fs, std::string_view yearFolder,
                                             std::string_view code);
  // The name a new company folder is given: the name in lower case, "." and
  // the code ("ROSSI", "1" -> "rossi.001"), so that folders made on a
  // case-sensitive disk are all spelled one way. "" when the name is empty,
  // has blanks or a "." or "/", or the code is not valid.
  static std::string folderName(std::string_view name, std::string_view code);
  // "1", 1 and " 001" give "001"; a code that is not a number from 1 to 999
  // gives "".
  static std::string normalizeCode(std::string_view code);
};

}  // namespace kob::common
