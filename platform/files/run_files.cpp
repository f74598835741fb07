// RunFiles: deleting the shown files at the end of the run.
#include "platform/files/run_files.h"

#include <algorithm>
#include <filesystem>

#include "platform/files/filesystem.h"

namespace kob::files {

RunFiles::~RunFiles() {
  for (const std::string& f : files_) {
    std::error_code ec;
    std::filesystem::remove(f, ec);  // the end of the run: a file already gone is no fault
  }
}

void RunFiles::add(const std::string& onDiskPath) {
  if (onDiskPath.empty() || FileSystem::isMemoryPath(onDiskPath)) return;
  if (std::find(files_.begin(), files_.end(), onDiskPath) == files_.end()) files_.push_back(onDiskPath);
}

}  // namespace kob::files
