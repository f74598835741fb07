// ContainerWriter: lays out the resource container. Header: unsigned 16-bit
// length and the program name, unsigned 16-bit length and the version text;
// then the records one after another; then the directory, one 12-byte entry
// per record in the order written (key: the name blank padded to 8 bytes,
// case-sensitive; signed 32-bit offset of the record's entry point); last the
// signed 32-bit offset of the directory. All integers little-endian.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/rescomp/record_image.h"

namespace kob::rescomp {

class ContainerWriter {
 public:
  // Name and version are Windows-1252 bytes.
  ContainerWriter(std::string_view programName, std::string_view version);

  // Appends a record under `key` (1 to 8 bytes, no blanks), filling its label
  // offsets. Throws SourceError (naming `file`) for a bad or repeated key.
  void add(const std::string& key, const RecordImage& record, const std::string& file);

  // The whole container. Throws SourceError when a key could be found at a
  // place of the directory other than its own entry.
  std::string finish() const;

 private:
  struct Entry {
    std::string key;  // padded to 8
    uint32_t offset;
    std::string file;
  };
  std::string bytes_;
  std::vector<Entry> entries_;
  std::set<std::string> keys_;
};

}  // namespace kob::rescomp
