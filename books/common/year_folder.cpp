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
  files::FileSystem& files = rt.service<files::FileSystem>();
  // A company held in memory ("mem:") is there when its folder lists files.
  if (files::FileSystem::isMemoryPath(folder.string()))
    return files.list(folder.string()).empty() ? std::string() : folder.string();
  // The program's paths may be spelled in another case than the disk's (the
  // tables open ignoring case): the folder is looked for the same way.
  return fs::is_directory(files.onDisk(folder.string()), ec) ? folder.string() : std::string();
}

}  // namespace kob::common
