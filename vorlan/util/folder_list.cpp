// Names of the entries of folders that match file masks.
#include "vorlan/util/folder_list.h"

#include <algorithm>

namespace kob::util {

namespace {

// "§" in Windows-1252.
constexpr char kMaskSeparator = '\xA7';

// Splits "folder/mask" (or "mem:mask") into the folder and the mask.
std::pair<std::string_view, std::string_view> splitMask(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) return {path.substr(0, slash + 1), path.substr(slash + 1)};
  // A memory path with no slash splits after its four-character prefix: "mem:*.txt" gives "mem:"
  // and "*.txt".
  if (files::FileSystem::isMemoryPath(path)) return {path.substr(0, 4), path.substr(4)};
  // A bare mask gets an empty folder.
  return {std::string_view(), path};
}

bool hasFolderAttribute(std::string_view attributes) {
  return attributes.find_first_of("Dd") != std::string_view::npos;
}

}  // namespace

std::vector<std::string> listMatching(const files::FileSystem& fs, std::string_view masks,
                                      std::string_view attributes, bool withDots) {
  std::vector<std::string> names;
  bool folders = hasFolderAttribute(attributes);
  size_t start = 0;
  // The <= lets the text after the last "§" be read; empty masks, as in "a§§b" or after a trailing
  // "§", are skipped.
  while (start <= masks.size()) {
    size_t end = masks.find(kMaskSeparator, start);
    std::string_view one = masks.substr(start, end == std::string_view::npos ? end : end - start);
    if (!one.empty()) {
      auto [folder, mask] = splitMask(one);
      std::vector<std::string> found;
      for (const files::DirEntry& e : fs.list(folder, mask)) {
        if (e.isDir && !folders) continue;
        // An empty name is kept, since it has no first character to test.
        if (!withDots && !e.name.empty() && e.name[0] == '.') continue;
        found.push_back(e.name);
      }
      std::sort(found.begin(), found.end());
      // A name found by several masks appears once for each mask; nothing removes duplicates.
      names.insert(names.end(), found.begin(), found.end());
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return names;
}

}  // namespace kob::util
