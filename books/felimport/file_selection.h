// FileSelection (SELEZIONAFTELIMPORT): the invoice files (".xml", ".p7m")
// an import considers, and the folder they lie in:
//   1. both folders are created;
//   2. invoices already unpacked in "mem:" are used as they are;
//   3. purchases with the intermediary's service: the files of the folder
//      are kept, erased or the service skipped, as the user answers; then
//      the received invoices of the last months are fetched (SF_GET_FTA,
//      by name) into "mem:";
//   4. a folder without invoices: its package "File_ZIP_da_acquisire.zip"
//      unpacked into "mem:", else, when the user wants, one file chosen:
//      a zip copied in as the package and unpacked, an XML copied in;
//   5. a "No" or a cancelled choice gives no file.
#pragma once

#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::felimport {

inline constexpr const char* kPackageName = "File_ZIP_da_acquisire.zip";

struct Selection {
  std::string folder;  // the folder finally used (maybe "mem:")
  std::vector<std::string> files;
};

class FileSelection {
 public:
  static Selection select(Runtime& rt, const std::string& kind, const std::string& folder,
                          const std::string& doneFolder, const std::string& zipPath, bool service);
  // The invoice files (".xml", ".p7m", any case) of a folder, in name order.
  static std::vector<std::string> invoiceFiles(Runtime& rt, const std::string& folder);
};

void registerFileSelection(Runtime& rt);

}  // namespace kob::felimport
