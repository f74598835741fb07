// RunFiles: the files a run makes only to show them (an HTML page of an
// e-invoice beside the file to send, a working copy of an XML), deleted when
// the run ends, as a Runtime service: it goes with the Runtime.
//
//   rt.service<files::RunFiles>().add(fs.onDisk(page));
#pragma once

#include <string>
#include <vector>

namespace kob::files {

class RunFiles {
 public:
  RunFiles() = default;
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;
  ~RunFiles();

  // A file on disk to delete at the end of the run; a name given twice is
  // kept once, "mem:" names and empty ones are not kept.
  void add(const std::string& onDiskPath);
  const std::vector<std::string>& files() const { return files_; }

 private:
  std::vector<std::string> files_;
};

}  // namespace kob::files
