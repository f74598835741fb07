// CodeTableFile: one record of a company's code table read straight from its
// file ("tab" + company code in the company folder), read-only and without
// its index, for the moments when that company is not the current one (the
// company selection, the per-user start file).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/filesystem.h"

namespace kob::common {

struct CodeTableRecord {
  std::string descr, filler;  // as stored
};

class CodeTableFile {
 public:
  // The live record of kind `kind` and code `code` (both compared trimmed);
  // nothing when the file cannot be read or holds no such record.
  static std::optional<CodeTableRecord> find(files::FileSystem& fs, std::string_view folder,
                                             std::string_view companyCode, std::string_view kind,
                                             std::string_view code);
  // The company's name of setting A000: DESCR and FILLER (the first name of a
  // natural person), trimmed and joined by a blank; "" when missing.
  static std::string companyName(files::FileSystem& fs, std::string_view folder, std::string_view companyCode);
};

}  // namespace kob::common
