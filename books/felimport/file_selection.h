// FileSelection (SELEZIONAFTELIMPORT): the invoice files (".xml", ".p7m")
// an import considers, and the folder they lie in:
//   1. both folders are created;
//   2. invoices already unpacked in "mem:" are used as they are;
//   3. purchases with the intermediary's service: the files of the folder
//      are kept, erased or the service skipped, as the user answers; then
//      the received invoices of the months asked ("Numero mesi da
//      acquisire", back from the registration date up to today) are
//      fetched (SF_GET_FTA, by name, with that period) into "mem:", and the
//      items of its reply (SF_REPLY) give each file its identifier and
//      reception date;
//   4. a folder without invoices: its package "File_ZIP_da_acquisire.zip"
//      unpacked into "mem:", else, when the user wants, one file chosen:
//      a zip copied in as the package and unpacked, an XML copied in;
//   5. a "No" or a cancelled choice gives no file.
#pragma once

#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::felimport {

inline constexpr const char* kPackageName = "File_ZIP_da_acquisire.zip";

// An invoice the intermediary's service gave: the file written for it, its
// identifier at the exchange system and the day the exchange system
// received it.
struct FetchedItem {
  std::string fileName, sdiId;
  Date received;
};

struct Selection {
  std::string folder;  // the folder finally used (maybe "mem:")
  std::vector<std::string> files;
  std::vector<FetchedItem> fetched;  // the service's items, when it was asked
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
