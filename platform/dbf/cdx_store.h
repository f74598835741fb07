// The state behind a CdxFile: the page store, the tag directory and the tags.
//
// File header (offset 0, 1024 bytes) as a tag header: 0 root page of the tag
// directory, 4 head of the free-page list, 8 change counter (incremented by every
// change), 12 key length 10, 14 options 0x60 (compact, compound), 15 signature.
// Tag header: 0 root page, 12 key length, 14 options (0x60 + 0x01 unique + 0x08
// FOR), 15 signature 1, 500 the key type letter ('C', 'N', 'D', 'L'; a reserved byte
// for other readers), 502 order (1 descending), 506 FOR pool length, 510 key pool
// length, 512 key expression then FOR expression, each NUL-ended.
// Writers lock byte kLockOffset of the file exclusively.
// Offset 16 of the file header (reserved for other readers) holds the state
// marker: 0 sound, 1 an update is in progress, 2 found damaged. A writer sets 1
// before it changes a record or a key and puts 0 back when both are done; a
// marker other than 0 seen by a process that holds (or could take) the write
// lock means the file may be out of step with its table. A 1 found by the
// next holder of the write lock is repaired from the journal beside the file
// (cdx_journal.h): the pages written again, or the table told what is left.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/dbf/cdx_file.h"
#include "platform/dbf/cdx_journal.h"
#include "platform/dbf/cdx_pager.h"
#include "platform/dbf/cdx_tag_index.h"
#include "platform/dbf/cdx_tree.h"
#include "platform/dbf/header_view.h"

namespace kob::dbf {

class CdxStore {
 public:
  static constexpr uint64_t kLockOffset = 0x7FFFFFFEull;
  static constexpr size_t kHeaderSize = 1024;
  static constexpr uint64_t kMarkerOffset = 16;

  // Opens (create: replaces, atomically, with an empty index) the file; null with err set on failure.
  static std::unique_ptr<CdxStore> open(files::FileSystem& fs, std::string_view path, bool readOnly,
                                        bool create, Ref<ErrorObject>& err);
  // The file beside `path` in which a new index is written before it takes its place.
  static std::string creationPath(std::string_view path);

  const std::string& path() const { return pager_.path(); }
  int tagCount() const { return static_cast<int>(tags_.size()); }
  const TagInfo& info(int tag) const;
  int find(std::string_view name) const;
  int addTag(const TagInfo& info);
  bool removeTag(std::string_view name);
  bool isMemoryTag(int tag) const;
  // `reusePages`: a page tag takes the pages of its old tree and the free
  // pages of the file before new ones (CdxTree::buildReusingPages).
  bool build(int tag, const CdxFeed& next, bool reusePages = false);
  bool insert(int tag, std::string_view key, uint32_t recno);
  bool erase(int tag, std::string_view key, uint32_t recno);
  uint64_t count(int tag);
  bool verify(int tag, std::vector<std::pair<std::string, uint32_t>>& entries, std::string& problem);

  bool lock(bool wait);
  bool unlock();
  CdxHealth probe();
  bool setMarker(uint8_t state, const char* operation);
  // Sets the mark after the journal's start record: a non-empty intent makes a
  // record update (its pages journaled), an empty one a bulk update.
  bool beginUpdate(std::string_view intent);
  // Drops what a failed update held (the mark and journal stay for a repair).
  void abandonUpdate();
  CdxRepair repair() const { return repair_; }
  const std::vector<std::string>& repairIntents() const { return repairIntents_; }
  // Journals the intents of further records of the record update in progress, in one write
  // (with those queued before them).
  bool addIntents(const std::vector<std::string>& intents);
  // Keeps the intent of a further record whose write waits (a new record held
  // back by the table): it joins the journal with the next intents, before any
  // held page is written, or when the table asks (addIntents with none).
  bool queueIntent(std::string intent);
  void refresh();
  // Drops every cached page and reads header and tags again; throws CdxFault.
  void reload();
  void setCacheLimit(size_t pages) { pager_.setCacheLimit(pages); }
  size_t cacheLimit() const { return pager_.cacheLimit(); }
  uint32_t counter() const { return counter_; }

  const Ref<ErrorObject>& lastError() const { return error_; }
  void clearError() { error_ = nullptr; }
  void fail(const CdxFault& f, const char* operation);

  // For cursors: the key store of a tag (null when out of range), its generation (changes
  // whenever its content may have moved), key length and pad byte.
  CdxTagIndex* index(int tag);
  uint64_t generation(int tag) const;
  uint16_t keyLength(int tag) const;
  uint8_t pad(int tag) const;
  bool descending(int tag) const;
  std::string normalKey(int tag, std::string_view key) const;  // padded or cut to the key length

  explicit CdxStore(files::File file, bool readOnly);

 private:
  // The intents queued go to the journal in one write; throws CdxFault.
  void writeQueued();
  struct Tag {
    TagInfo info;
    uint32_t header = 0;  // 0 for memory tags
    std::unique_ptr<CdxTagIndex> index;
    uint64_t generation = 0;
    uint64_t count = 0;
    uint64_t countGeneration = 0;  // count is valid while equal to generation
  };
  int addMemoryTag(const TagInfo& info);
  int replacePageTag(int old, const TagInfo& info);
  int addPageTag(const TagInfo& info);
  static bool createEmpty(files::FileSystem& fs, std::string_view path, Ref<ErrorObject>& err);
  void initialise();
  // `sizeKnown`: the pager has just taken the file's size (a fresh open).
  void loadHeader(bool sizeKnown = false);
  void loadTags();
  Tag readTag(std::string name, uint32_t header);
  void writeTagHeader(uint32_t header, const TagInfo& info);
  void commit(int tag);
  void requireWritable() const;
  void attachJournal(files::FileSystem& fs);
  // The file's first HeaderView::kBytes bytes as the disk holds them now
  // (never our own pages held back); false for a "mem:" file or when they
  // cannot be read.
  bool readFileHead(uint8_t* out);
  void recover();
  Tag& at(int tag);
  static std::string dirKey(std::string_view name);

  CdxPager pager_;
  // The header's change counter looked at without a read, once the file has
  // been looked at often enough to be worth a mapping; read before that.
  std::unique_ptr<HeaderView> view_;
  int looks_ = 0;
  std::unique_ptr<CdxTree> dir_;
  std::vector<Tag> tags_;
  uint32_t counter_ = 0;
  uint64_t generations_ = 0;
  bool locked_ = false;
  Ref<ErrorObject> error_;
  std::unique_ptr<CdxJournal> journal_;  // null when read-only
  std::string intent_;       // of the update in progress
  std::vector<std::string> queued_;  // further intents not journaled yet (queueIntent)
  bool journaling_ = false;  // the held pages go to the journal before the file
  bool ending_ = false;      // the flush in progress is the update's last
  CdxRepair repair_ = CdxRepair::None;
  std::vector<std::string> repairIntents_;
};

}  // namespace kob::dbf
