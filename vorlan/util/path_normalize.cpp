// Normalising folder names.
#include "vorlan/util/path_normalize.h"

#include <algorithm>

#include "platform/files/filesystem.h"

namespace kob::util {

std::string pathNormalize(std::string_view path) {
  std::string out(path);
  // Backslashes become "/" before the final-character test, so "C:\x\" is not given a second
  // separator.
  std::replace(out.begin(), out.end(), '\\', '/');
  if (out.empty()) return out;
  // A four-character memory path is returned as is; every other non-empty path gets one "/" unless
  // it already ends in one.
  if (files::FileSystem::isMemoryPath(out) && out.size() == 4) return out;
  if (out.back() != '/') out += '/';
  return out;
}

}  // namespace kob::util
