// DoneFolder: the folder an import moves its processed files into, its
// names read once. A file takes the name of the one there that differs from
// its base name only in case (and replaces it, as every write into a folder
// does), else its base name, and is written under that name as it stands
// (a name the folder did not hold is created new, without looking first):
// a run that moves many files never reads the folder once per file. Files
// come from a disk folder (moved) or from "mem:" (written, then erased; from
// the bytes the caller holds of it when it hands them, else read).
#pragma once

#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/lang/runtime.h"

namespace kob::felimport {

class DoneFolder {
 public:
  // `folder` ends with "/"; it is created when missing.
  DoneFolder(Runtime& rt, const std::string& folder);
  // Moves the file `from` in under its base name; "" or why not (Italian).
  // `held`: the bytes of a "mem:" file as the caller read them, or nullptr.
  std::string moveIn(const std::string& from, const std::string* held = nullptr);

 private:
  // Writes the file `path`; `fresh`: the folder did not hold its name.
  bool write(const std::string& path, const std::string& bytes, bool fresh, std::error_code& ec);

  Runtime& rt_;
  std::string asGiven_, folder_;  // the folder as given and as the disk names it
  bool made_ = false;
  std::unordered_map<std::string, std::string> names_;  // upper-cased -> as in the folder
};

}  // namespace kob::felimport
