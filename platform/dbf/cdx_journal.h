// The journal beside a compound index file ("<index>.jnl"): what the update
// in progress is about to change, so that the next process that takes the
// index's write lock finishes that update alone, without a rebuild.
//
// An update writes, before it sets the index's mark, a start record: a fresh
// update number, its kind and its intent (for a record update, the table's
// description of the record and keys it changes; a bulk update, such as a
// build or the writes of an exclusive open, has none and can only be
// rebuilt). An update that changes several records (the rows of a document)
// adds the intents of the further records, in one write, before those records
// are written.
// Before the changed index pages go to the index file, their images
// follow as one page record; the last one of the update says so. Each record
// ends with a checksum of what it holds, so a record cut short by a stop is
// seen as missing. Other readers of the index never look at this file.
//
// Layout (little-endian): start record "KJS1", number (8), kind (1), intent
// length (4), intent, checksum (8); further intents "KJI1", number (8), length
// (4), intent, checksum (8); page records "KJP1", number (8), last (1),
// write count (4), then per write its offset (8), length (4) and bytes, then
// a checksum (8).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/filesystem.h"

namespace kob::dbf {

class CdxJournal {
 public:
  enum class Kind : uint8_t { Bulk = 'B', Record = 'R' };
  // Writes about to reach the index file: offset and bytes.
  using Writes = std::vector<std::pair<uint64_t, std::string>>;
  struct PageRecord {
    bool last = false;
    Writes writes;
  };
  // What the journal says about the update that set the mark.
  struct Content {
    bool started = false;  // a whole start record is there
    Kind kind = Kind::Bulk;
    std::string intent;               // the first record's
    std::vector<std::string> more;    // the further records' intents, in order
    std::vector<PageRecord> pages;  // whole page records of that update, in order
  };

  CdxJournal(files::FileSystem& fs, std::string indexPath);
  static std::string pathFor(std::string_view indexPath) { return std::string(indexPath) + ".jnl"; }

  // Each throws CdxFault when the journal cannot be written or read.
  void start(Kind kind, std::string_view intent);
  void addIntents(const std::vector<std::string>& intents);
  void addPages(const Writes& writes, bool last);
  Content read();
  Kind kind() const { return kind_; }

 private:
  void ensureOpen();
  void writeAt(uint64_t offset, const std::string& bytes);

  files::FileSystem& fs_;
  std::string path_;
  files::File file_;
  uint64_t number_ = 0;
  uint64_t end_ = 0;
  Kind kind_ = Kind::Bulk;
  std::mt19937_64 numbers_;
};

}  // namespace kob::dbf
