// The folder of the current company in another year.
#include "books/common/year_folder.h"

#include <filesystem>

#include "platform/files/filesystem.h"

namespace kob::common {

std::string yearFolder(Runtime& rt, int year) {
  namespace fs = std::filesystem;
  const fs::path current = fs::path(rt.settings().defaultPath).lexically_normal();
  const fs::path company = current.filename().empty() ? current.parent_path().filename() : current.filename();
  const fs::path base = current.filename().empty() ? current.parent_path() : current;
  const fs::path folder = base.parent_path().parent_path() / std::to_string(year) / company;
  std::error_code ec;
  // A company held in memory ("mem:") is there when its folder lists files.
  if (files::FileSystem::isMemoryPath(folder.string()))
    return rt.service<files::FileSystem>().list(folder.string()).empty() ? std::string() : folder.string();
  return fs::is_directory(folder, ec) ? folder.string() : std::string();
}

}  // namespace kob::common
