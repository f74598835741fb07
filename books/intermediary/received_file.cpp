// Free names for received files inside their folder.
#include "books/intermediary/received_file.h"

#include "books/einvoice/work_folders.h"
#include "platform/files/filesystem.h"

namespace kob::intermediary {

std::string ReceivedFile::freePath(Runtime& rt, const std::string& folder, std::string_view name) {
  const std::string base = einvoice::WorkFolders::baseName(name);
  if (base.empty()) return "";
  files::FileSystem& fs = rt.service<files::FileSystem>();
  if (!fs.exists(folder + base)) return folder + base;
  const size_t dot = base.find('.', 1);
  const std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
  const std::string tail = dot == std::string::npos ? "" : base.substr(dot);
  for (int n = 1;; ++n) {
    const std::string candidate = folder + stem + "_" + std::to_string(n) + tail;
    if (!fs.exists(candidate)) return candidate;
  }
}

}  // namespace kob::intermediary
