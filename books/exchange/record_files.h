// RecordFiles: the stored document of the current register record written
// out to a folder. Names come from the register (NOMEFILE) and are reduced
// to their base name, so nothing lands outside the folder; the folder is
// never changed, only the file name may be upper-cased.
//   signedFile  the signed envelope as it is stored, under the name with its
//               ".p7m" ending (".P7M" is added when the stored name lacks it)
//   xmlFile     the invoice XML (FELXML), under the name without ".p7m"
//   asStored    signedFile for a signed record, else xmlFile
// Each returns the path written; nothing with `problem` in Italian.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

inline constexpr const char* kNoSignedStored = "Fattura firmata non presente in archivio";

class RecordFiles {
 public:
  RecordFiles(Runtime& rt, dbf::WorkArea& fel) : rt_(rt), fel_(fel) {}

  static std::string withoutP7m(std::string_view name);
  static std::string withP7m(std::string_view name);

  // The base name of the record's NOMEFILE; "" when none is usable.
  std::string storedName() const;
  std::optional<std::string> signedFile(const std::string& folder, bool upper, std::string& problem);
  std::optional<std::string> xmlFile(const std::string& folder, bool upper, std::string& problem);
  std::optional<std::string> asStored(const std::string& folder, bool upper, std::string& problem);

 private:
  std::optional<std::string> write(const std::string& folder, std::string name, bool upper, std::string_view bytes,
                                   std::string& problem);
  Runtime& rt_;
  dbf::WorkArea& fel_;
};

}  // namespace kob::exchange
