// The intent of a record update as the journal beside an index file keeps
// it: the record and, for each of its tags in that file that changes, the key
// to take away and the key to put in. A process that finds the update cut
// short reads it back to set that record's keys right and nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kob::dbf {

struct KeyIntent {
  std::string tag;  // the tag's name
  bool remove = false;
  std::string oldKey;
  bool add = false;
  std::string newKey;
};

struct RecordIntent {
  uint32_t recno = 0;
  std::vector<KeyIntent> keys;
};

std::string encodeIntent(const RecordIntent& intent);
// False when the bytes are not an intent written by encodeIntent.
bool decodeIntent(std::string_view bytes, RecordIntent& out);

}  // namespace kob::dbf
