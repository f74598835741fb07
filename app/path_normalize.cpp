// Normalising folder names.
#include "app/path_normalize.h"

#include <algorithm>

#include "platform/files/filesystem.h"

namespace kob::app {

// Backslashes become slashes and a trailing slash is added, so "C:\dati" gives "C:/dati/"; empty
// input and a memory path of exactly four characters come back without one.
std::string pathNormalize(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  if (out.empty()) return out;
  if (files::FileSystem::isMemoryPath(out) && out.size() == 4) return out;
  if (out.back() != '/') out += '/';
  return out;
}

}  // namespace kob::app
