// Compound index files (.cdx): many named tags in one file of 512-byte pages.
//
// Layout owned here (all header integers little-endian):
//   offset 0     file header (1024 bytes): a tag header whose tree is the tag
//                directory (keys = tag names, 10 bytes; record number = offset of
//                the tag's header); its "version" field is the change counter.
//   tag header   1024 bytes: root page, free-page list, version, key length,
//                options (unique 0x01, FOR 0x08, compact 0x20, compound 0x40),
//                signature, order (0 ascending, 1 descending), expression pool
//                lengths, then the key and FOR expression texts (NUL-ended).
//   node page    attributes (bit 0 root, bit 1 leaf), key count, left and right
//                sibling; interior nodes hold full keys with record number and
//                child page (big-endian); leaf nodes hold bit-packed record
//                number / duplicate count / trailing count entries from the front
//                and the compressed key bytes from the back.
// Every key ends, for ordering, with its record number, so (key, recno) pairs are
// unique within a tag. Interior entries carry an upper bound (key, recno) of their
// child's subtree.
//
// Tags with keys longer than kMaxKeyLength cannot live in 512-byte pages; they are
// kept in memory by this object (a sorted vector behind the same Cursor API), are
// not written to the file and disappear when the object is destroyed. They are
// meant for temporary indexes only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/error.h"
#include "platform/core/ref.h"
#include "platform/files/filesystem.h"

namespace kob::dbf {

// Key bytes: the table side builds them. Character keys: the text mapped through
// kob::collation::toWeights (so memcmp order is collation order), padded with the weight of ' '
// to the key length. Numeric keys: 8 bytes, order-preserving encoding of the double (cdxNumberKey).
// Date keys: the Julian day as an order-preserving 8-byte double (cdxDateKey). Logical: 1 byte
// ('T' or 'F').
std::string cdxNumberKey(double v);
std::string cdxDateKey(Date d);
double cdxKeyNumber(std::string_view key);  // inverse of cdxNumberKey (8 bytes)

struct TagInfo {
  std::string name;     // up to 10 characters, upper case
  std::string keyExpr;  // stored in the tag header as written
  std::string forExpr;  // "" when none
  char keyType = 'C';   // 'C', 'N', 'D', 'L'
  uint16_t keyLength = 0;
  bool unique = false;
  bool descending = false;
};

// What a look at the state marker of an index file found: Busy when a writer
// holds the file's write lock (the marker then says nothing).
enum class CdxHealth { Sound, Interrupted, Damaged, Busy };

// What an interrupted update leaves to the table once the write lock is held:
// nothing (the index is sound, or was finished from the journal), the keys of
// the one record the journal's intent names, or a rebuild of every tag.
enum class CdxRepair { None, Record, Rebuild };

class CdxStore;  // the page store and trees (private to the implementation)
struct CdxPos;

// One compound index file (.cdx, or a temporary index file, "mem:" allowed). Errors are
// reported through the error_code / a returned Ref<ErrorObject> naming the file, never by
// exit or assert. After a failing call (false / -1 / 0 returned) lastError() tells why;
// a damaged file gives genCode eg::kCorruption (subcode 1012), never a crash or an endless
// walk. One object is used by one thread.
class CdxFile {
 public:
  static constexpr uint16_t kMaxKeyLength = 240;  // longest key a page tag can hold
  static constexpr size_t kDefaultCacheLimit = 1024;  // pages (512 KiB of page data)

  // Opens an existing file. On failure returns null and sets err: eg::kOpen, subcode 1003,
  // osCode = errno for a file that cannot be opened (2 when missing), osCode 0 when the
  // header or tag directory is damaged (the index should then be recreated).
  [[nodiscard]] static std::unique_ptr<CdxFile> open(files::FileSystem& fs, std::string_view path, bool readOnly,
                                       Ref<ErrorObject>& err);
  // Creates a file with no tags, or replaces one whole: written beside it and
  // renamed over it, so that no stop leaves a file cut short of its header.
  [[nodiscard]] static std::unique_ptr<CdxFile> create(files::FileSystem& fs, std::string_view path,
                                         Ref<ErrorObject>& err);
  ~CdxFile();
  CdxFile(const CdxFile&) = delete;
  CdxFile& operator=(const CdxFile&) = delete;

  const std::string& path() const;
  int tagCount() const;
  const TagInfo& tag(int i) const;           // 0-based, in creation order; empty when out of range
  int findTag(std::string_view name) const;  // -1 when missing, case-insensitive
  // An empty tag; replaces one of the same name. Returns its number, -1 on error.
  // A key length above kMaxKeyLength makes an in-memory tag (see above).
  [[nodiscard]] int addTag(const TagInfo& info);
  [[nodiscard]] bool removeTag(std::string_view name);
  bool isMemoryTag(int tag) const;
  // Fills a tag (emptied first) from keys already sorted (key bytes, record number), much
  // faster than inserts; `next` returns false at the end. A unique tag keeps the first entry
  // of each key. Keys out of order give an error (the tag is left empty). CdxKeySorter
  // (cdx_sorter.h) sorts keys cheaply for it. A damaged tag is rebuilt this way too.
  // `reusePages`: the tag's old pages and the file's free pages are written over before the
  // file grows (a tag filled again and again keeps the file's size; the pages' places differ).
  [[nodiscard]] bool buildTag(int tag, const std::function<bool(std::string& key, uint32_t& recno)>& next,
                              bool reusePages = false);
  // Keys shorter than the key length are padded (0x20 for 'C', 0 otherwise), longer are cut.
  // false: unique tag already has the key (not inserted), or an error (see lastError()).
  // Inserting a (key, recno) pair already present does nothing and returns true.
  [[nodiscard]] bool insertKey(int tag, std::string_view key, uint32_t recno);
  [[nodiscard]] bool deleteKey(int tag, std::string_view key, uint32_t recno);  // false: not found or error
  uint64_t keyCount(int tag);

  // Multi-process: writers bracket changes with lockForWrite/unlock (a byte-range lock on the
  // index file); readers call refresh() before a search: a change counter in the header tells
  // whether cached pages are stale. The page cache is bounded (setCacheLimit in pages) and
  // shared by all tags of the file. lockForWrite refreshes once granted. When the state marker
  // says an earlier update did not end, the update is finished from the journal when it can be
  // (the counter then moves on, so every process reloads); otherwise the lock is granted with
  // pendingRepair() saying what the table must do before its own change (a record's keys, or a
  // rebuild), and the marker stays set until that is done. A file found damaged refuses the
  // lock (corruption error, subcode kIndexStale, lock released).
  // Refused without waiting (wait false): false with no error.
  [[nodiscard]] bool lockForWrite(bool wait);
  [[nodiscard]] bool unlock();
  void refresh();
  CdxRepair pendingRepair() const;
  // For CdxRepair::Record: the intent of each record of the update, as the table wrote them.
  const std::vector<std::string>& repairIntents() const;
  // Crash consistency: beginUpdate writes the journal's start record and marks the file as
  // being updated before a record or key changes (`intent`: the table's description of the
  // record update, replayed by repairs; empty: a bulk change, which only a rebuild repairs);
  // endUpdate writes the held pages (journaled first for a record update) and marks the file
  // sound; markDamaged records that damage was found, so that the next process to open the
  // table rebuilds the index. probe() looks at the marker when no writer holds the write lock.
  [[nodiscard]] bool beginUpdate(std::string_view intent = {});
  // Further records of the same record update (the rows of one document):
  // their intents join the journal, in one write, before those records are written.
  [[nodiscard]] bool addIntents(const std::vector<std::string>& intents);
  // A further record whose write waits (held back by the table): its intent
  // joins the journal later, with the next ones, and before any changed page
  // is written; addIntents({}) writes the intents waiting, before the record.
  [[nodiscard]] bool queueIntent(std::string intent);
  [[nodiscard]] bool endUpdate();
  // After a failed update: drops the pages it held, leaving the mark and the journal to the
  // next holder of the write lock.
  void abandonUpdate();
  [[nodiscard]] bool markDamaged();
  [[nodiscard]] CdxHealth probe();
  void setCacheLimit(size_t pages);
  size_t cacheLimit() const;
  uint32_t changeCounter() const;  // as last read or written

  const Ref<ErrorObject>& lastError() const;
  void clearError();

  // Cursor over one tag, in key order (descending tags in reverse). A cursor survives
  // changes to the tag: it finds its place again from its current (key, recno). It must not
  // outlive its CdxFile; after removeTag the numbers of later tags shift, so take new cursors.
  class Cursor {
   public:
    Cursor() = default;
    // Exact or prefix match of `key` (shorter keys match as prefixes); `last` positions on
    // the last match instead of the first. Not found: soft positions on the next entry in
    // cursor order (eof when none), else eof.
    bool seek(std::string_view key, bool soft, bool last = false);
    bool first();
    bool last();
    bool next();  // false (and eof) past the end
    bool prev();  // false (and bof, positioned on the first entry) before the start
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    std::string_view key() const { return key_; }
    uint32_t recno() const { return recno_; }
    bool gotoKeyNumber(uint64_t n);  // 1-based; false (eof) when out of range
    uint64_t keyNumber();            // 1-based position of the current key; 0 at eof
    bool gotoKey(std::string_view key, uint32_t recno);  // position on an exact entry

   private:
    friend class CdxFile;
    friend class CdxStore;
    Cursor(CdxStore* store, int tag) : store_(store), tag_(tag) {}
    // Runs one positioning step, reloading once when the pages read did not fit
    // together; false (eof) when the tag is gone or the index is damaged. A
    // template, as it wraps every step of a walk.
    template <class Step>
    bool guarded(const Step& step);
    bool settle(const CdxPos& p);  // positions on p (eof when p is the end)
    bool toEnd(bool front);        // the first (front) or last key in the tag's order
    void where(CdxPos& lowerBound, bool& exact);  // the current place, found again after changes
    CdxStore* store_ = nullptr;
    int tag_ = -1;
    bool eof_ = true;
    bool bof_ = false;
    std::string key_;
    uint32_t recno_ = 0;
    // Physical place: the leaf page and slot (page tags) or the vector index (memory tags),
    // valid while `generation_` matches the store's.
    uint32_t page_ = 0;
    size_t slot_ = 0;
    uint64_t generation_ = 0;
  };
  Cursor cursor(int tag);

  // Walks the tag and checks page structure and order; returns the (key, recno) pairs in order,
  // or an error text.
  [[nodiscard]] bool verifyTag(int tag, std::vector<std::pair<std::string, uint32_t>>& entries,
                 std::string& problem);

 private:
  explicit CdxFile(std::unique_ptr<CdxStore> store);
  std::unique_ptr<CdxStore> store_;
};

// Opens the bytes as a "mem:" index file, walks every tag with a bound, and returns whether
// the file was read without error. For fuzzing: never crashes or hangs on any input.
bool cdxFuzzOpen(const uint8_t* data, size_t size);

}  // namespace kob::dbf
