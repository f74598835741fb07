// The user's documents folder as the desktop's user-directory rules give it
// (what `xdg-user-dir DOCUMENTS` prints), found without running a shell:
// XDG_DOCUMENTS_DIR of "user-dirs.dirs" in $XDG_CONFIG_HOME (an absolute
// path), else in $HOME/.config; its value is an absolute path or one that
// begins with "$HOME" (written "$HOME/..." or "${HOME}/..."), in double
// quotes with backslash escapes. Without such a line: $HOME/Documents.
// Without HOME: "" (no documents folder).
//
//   const std::string docs = os::documentsFolder();  // "/home/anna/Documenti"
#pragma once

#include <cstdlib>
#include <functional>
#include <string>

namespace kob::os {

// The value of an environment variable; nothing when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

std::string documentsFolder(const EnvLookup& env = [](const char* n) { return static_cast<const char*>(std::getenv(n)); });

// The value of XDG_DOCUMENTS_DIR in the text of a "user-dirs.dirs" file,
// with $HOME replaced by `home`; "" when the file has no usable line.
std::string documentsDirOf(const std::string& userDirs, const std::string& home);

}  // namespace kob::os
