// Free names for received files inside their folder.
#include "books/intermediary/received_file.h"

#include "books/einvoice/file_names.h"
#include "books/einvoice/work_folders.h"
#include "platform/files/filesystem.h"

namespace kob::intermediary {

// An empty base name gives "" before any file is checked. Otherwise `numbered` is given a test of
// whether folder plus a candidate name already exists, and its result is joined to the folder.
std::string ReceivedFile::freePath(Runtime& rt, const std::string& folder, std::string_view name) {
  const std::string base = einvoice::FileNames::baseName(name);
  if (base.empty()) return "";
  files::FileSystem& fs = rt.service<files::FileSystem>();
  return folder + einvoice::FileNames::numbered(base, [&](const std::string& n) { return fs.exists(folder + n); });
}

}  // namespace kob::intermediary
