// ZipEntries: every file entry of a zip archive read into memory, name and
// bytes, nothing written anywhere (an entry named "../x" is only a name).
// Folder entries are passed over. An entry above kMaxEntry bytes, or an
// archive whose entries together pass kMaxTotal, is refused with the reason
// in Italian; a damaged entry is reported and the next one follows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kob::vat {

struct ZipEntry {
  std::string name, bytes;
};

struct ZipRead {
  bool opened = false;
  std::string problem;                // why the archive could not be read (Italian)
  std::vector<ZipEntry> entries;      // in archive order
  std::vector<std::string> damaged;   // names of the entries that could not be read
};

class ZipEntries {
 public:
  static constexpr size_t kMaxEntry = 16u * 1024u * 1024u;
  static constexpr size_t kMaxTotal = 256u * 1024u * 1024u;
  static ZipRead read(std::string_view archive);
};

}  // namespace kob::vat
