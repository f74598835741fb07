// Table: one open DBF file with its memo file and its orders; the record
// buffer, appends, deletion, the locks of the shared-table protocol and the
// upkeep of every order on every write.
//
// Locks (byte-range, on the table file): record n one byte at
// 0x7F00000000000000 + n; the whole file from 0x7F00000000000001 for
// 0xFFFFFFFE bytes; appends one byte at 0x7F00000000000000. The open mode is
// a lock on one byte at 0x7EFFFFFFFFFFFFF0: shared opens hold it shared, an
// exclusive open holds it exclusively, so the two exclude each other across
// processes (the refusal is the sharing-violation error, OS code 32).
//
// Shared opens see other processes' work through the change stamp of the
// header (header_view.h), looked at on every move without a system call:
// every shared write stamps the header afresh once its records are in the
// file, before its locks go; a stamp other than the one last seen drops the
// records held in memory and takes the record count again. Records are read
// in blocks into a bounded cache (record_cache.h) on every disk table; a
// record lock just granted reads its record from the file all the same (a
// writer stopped before its stamp leaves no stale copy to a locker), a file
// lock drops the cache. Index changes go through the index file's write lock.
// An exclusive open keeps appended records in a write-behind buffer written
// in large blocks.
//
// Several records written as one (the rows of a document): between
// beginWrites and endWrites each index file is locked once, its journal holds
// the intent of every record before that record is written, its changed pages
// are held and written once at the end, its mark set and cleared once, and
// the header is stamped once. Under the table's lock the group's new records
// are held back too and written once, together, at the end (records, then
// their count, then the index pages). A process never waits for an index lock while
// it holds one: a refused lock first ends the index updates its open groups
// hold (their pages written, their locks released), then waits.
//
// Crash consistency: a record and its keys change under one index write lock,
// taken before the record is written, with the index file's state marker set
// for the time of the change (an exclusive open keeps it set from its first
// write to its commit). Before the mark, a shared update writes its intent
// (the record and the keys it changes) to the journal beside the index, and
// the changed index pages follow there before they reach the index file. The
// next process that takes the write lock (the others wait for it as for any
// writer) finishes an update cut short: the journaled pages written again, or
// that one record's keys set from the record as it is on disk, or, as a last
// resort, every tag of the file rebuilt under the lock. A memo is never
// rewritten in place: the record's own write switches it to the new blocks.
// A shared append writes its new record as deleted, so that it needs no keys
// until its first flush makes it live. An index file found damaged, or left
// marked by an exclusive writer, leaves its orders out at open; damage found
// later, or a failed write of an exclusive open, makes the table refuse every
// write until the index is rebuilt.
//
// Errors come back as error objects (subsystem "DBFCDX") naming the file, in
// Italian; the table never exits or asserts and never drops one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/error.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/header_view.h"
#include "platform/dbf/memo_file.h"
#include "platform/dbf/record_cache.h"
#include "platform/dbf/table_record_set.h"
#include "platform/dbf/table_order.h"
#include "platform/files/filesystem.h"

namespace kob::dbf {

struct TableOptions {
  bool exclusive = false;
  bool readOnly = false;
  bool network = true;   // false: every lock succeeds at once without touching the file
  bool autoOpenIndex = true;  // open the structural index file when it exists
  size_t indexCachePages = CdxFile::kDefaultCacheLimit;  // pages each index file keeps in memory
  size_t recordCacheBytes = RecordCache::kDefaultBytes;    // records a disk table keeps in memory
};

// The state of a table's indexes as far as writing goes.
enum class IndexState { Sound, Interrupted, Damaged, Differs };

class Table {
 public:
  static constexpr uint64_t kLockBase = 0x7F00000000000000ull;
  static constexpr uint64_t kFileLockLength = 0xFFFFFFFEull;
  static constexpr uint64_t kOpenModeOffset = 0x7EFFFFFFFFFFFFF0ull;

  // The table file name with ".dbf" added when it has no extension, and the
  // names of its memo and structural index files.
  static std::string tablePath(std::string_view path);
  static std::string memoPath(std::string_view tablePath);
  static std::string indexPath(std::string_view tablePath);

  [[nodiscard]] static std::unique_ptr<Table> open(files::FileSystem& fs, std::string_view path,
                                                   const TableOptions& opt, Ref<ErrorObject>& err);
  // Creates the table (and its memo file when it has memo fields), replacing
  // files of the same name, under the exclusive open-mode lock of the table
  // file: a table another process has open is refused with the sharing error
  // (OS code 32). Field checks fail with the data-width error.
  [[nodiscard]] static bool create(files::FileSystem& fs, std::string_view path, std::vector<FieldDef> fields,
                                   int memoBlockSize, Ref<ErrorObject>& err);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& path() const { return path_; }
  const DbfLayout& layout() const { return layout_; }
  bool exclusive() const { return opt_.exclusive; }
  bool readOnly() const { return opt_.readOnly; }
  bool shared() const { return !opt_.exclusive; }
  files::FileSystem& fileSystem() { return fs_; }
  size_t indexCachePages() const { return opt_.indexCachePages; }
  size_t recordCacheBytes() const { return opt_.recordCacheBytes; }

  // Record count (re-read from the header when shared).
  uint32_t recCount();
  // The current record: 0 < recno <= count, or the end-of-file record
  // (recno = count + 1, every field blank, never written).
  uint32_t recno() const { return recno_; }
  bool atPhantom() const { return phantom_; }
  // Writes pending changes, then reads record n (out of range: the end-of-file record).
  [[nodiscard]] bool go(uint32_t n, Ref<ErrorObject>& err);
  // Reads the current record again from the file (pending changes written first).
  [[nodiscard]] bool reread(Ref<ErrorObject>& err) { return go(recno_, err); }

  Value get(int field, Ref<ErrorObject>& err);
  [[nodiscard]] bool put(int field, const Value& v, Ref<ErrorObject>& err);
  // Puts bytes already encoded for the field (as DbfLayout::encode gives
  // them, exactly the field's width); memo fields go through put.
  [[nodiscard]] bool putCell(int field, std::string_view cell, Ref<ErrorObject>& err);
  // Puts several fields at once from a record image holding them encoded
  // (a record's length; memo fields go through put): as a putCell of each,
  // the right to write asked once.
  [[nodiscard]] bool putCells(const std::vector<int>& fields, std::string_view image, Ref<ErrorObject>& err);
  // As putCells, from the fields' bytes laid one after another in the order
  // of `fields` (each its field's width, as DbfLayout::encodeCell gives them).
  [[nodiscard]] bool putPackedCells(const std::vector<int>& fields, std::string_view cells, Ref<ErrorObject>& err);
  bool deleted() const { return buf_[0] == '*'; }
  [[nodiscard]] bool setDeleted(bool on, Ref<ErrorObject>& err);
  // Appends a blank record and makes it current, locked until released.
  // Shared: under the append lock (refused: false with `lockRefused` set and no error).
  [[nodiscard]] bool append(bool releaseOthers, bool& lockRefused, Ref<ErrorObject>& err);
  // Writes the pending changes of the current record and upkeeps every order,
  // record and keys under one index lock. A failure drops the pending change
  // (it was not made) and, once anything was written, leaves the indexes
  // marked for a rebuild.
  [[nodiscard]] bool flush(Ref<ErrorObject>& err);
  // Groups the following flushes of a shared table into one update of each
  // index file, until endWrites. A failed flush in the group leaves its
  // updates to be abandoned by endWrites (mark and journal stay for the
  // repair, as for a single record). An exclusive table keeps its mark until
  // the commit anyway; begun on an empty one, the group holds the keys of its
  // new records and builds each page tag from them once, sorted, when it
  // ends (or before anything else touches the table: a move, a change of a
  // record already written, the commit).
  void beginWrites();
  // Ends the group: the held index pages written (journaled first), the
  // marks cleared, the index locks released, the header stamped. The first
  // failure is reported; every lock is released all the same.
  [[nodiscard]] bool endWrites(Ref<ErrorObject>& err);
  bool writesGrouped() const { return batch_.open; }
  // Drops the pending changes of the current record: it is again as last read
  // or written (a memo block already written stays unused in the memo file).
  void discardChanges() {
    buf_ = orig_;
    dirty_ = false;
  }
  // Writes everything held back (buffers, header) to the files and, on an
  // exclusive open, marks the index files sound again.
  [[nodiscard]] bool commit(Ref<ErrorObject>& err);
  // Commits, releases every lock and closes the files; the first failure is
  // reported (the files are closed all the same).
  [[nodiscard]] bool close(Ref<ErrorObject>& err);
  // Raw record bytes of the current record (deletion flag first).
  const std::string& recordBytes() const { return buf_; }
  // The bytes of records n, n + 1, ... up to `last` (and the count), as many
  // as lie together in memory: records of one cached block, or held back by a
  // group; at least record n when it exists, nothing past the count. Read as
  // a move reads them (pending changes written first; shared, the change
  // stamp looked at, so that another workstation's writes drop the cache),
  // but the current record stays as it is. The bytes hold until the table is
  // next moved, read or written.
  [[nodiscard]] bool recordRun(uint32_t n, uint32_t last, std::string_view& run, Ref<ErrorObject>& err);
  // Drops every record; truncates the file. Exclusive only (else an error).
  [[nodiscard]] bool zap(Ref<ErrorObject>& err);
  // Removes the deleted records, keeping the order of the others, and the
  // memo blocks no record points to; the orders must be rebuilt afterwards.
  // Exclusive only.
  [[nodiscard]] bool pack(Ref<ErrorObject>& err);
  // Counts the writes of records made through this object (cursors placed
  // before a write must find their place again).
  uint64_t writeSerial() const { return writeSerial_; }
  // The records about to be read will be read again soon (in another
  // order): the record cache keeps as many as it may from now on.
  void expectRereads() {
    if (cache_) cache_->takeAllRoom();
  }
  bool dirty() const { return dirty_; }

  // Locks. A successful record lock re-reads the record when it is current;
  // a refused lock is false with no error. Releasing writes the pending
  // changes first: a failed write is reported and the lock released anyway.
  [[nodiscard]] bool lockRecord(uint32_t n, bool releaseOthers, Ref<ErrorObject>& err);
  [[nodiscard]] bool unlockRecord(uint32_t n, Ref<ErrorObject>& err);
  [[nodiscard]] bool lockFile(Ref<ErrorObject>& err);
  [[nodiscard]] bool unlockAll(Ref<ErrorObject>& err);
  bool isLocked(uint32_t n) const;
  bool fileLocked() const { return fileLocked_; }
  std::vector<uint32_t> lockedRecords() const { return locked_.sorted(); }

  // Orders. The structural index file is opened with the table (when it
  // exists); its tags need their expressions bound before writes.
  std::vector<TableOrder>& orders() { return orders_; }
  const std::shared_ptr<CdxFile>& structuralIndex() const { return structural_; }
  // Opens or creates the structural index file.
  [[nodiscard]] bool ensureStructuralIndex(Ref<ErrorObject>& err);
  void dropStructuralIndex();
  // The key bytes of an order for the current record; false when the record
  // has no entry (deleted, FOR false) or the key cannot be built (err set).
  [[nodiscard]] bool keyOf(const TableOrder& o, std::string& key, Ref<ErrorObject>& err);

  // The indexes' state; anything but Sound refuses writes with `indexError()`.
  IndexState indexState() const { return indexState_; }
  const Ref<ErrorObject>& indexError() const { return indexError_; }
  // Records that the orders cannot be trusted (damage found while reading,
  // an update that failed half way): writes are refused from now on and
  // damage is marked in the index file, so that the next open rebuilds it.
  void setIndexState(IndexState state, Ref<ErrorObject> why);
  // Before an index file other than the structural one is closed: its
  // update mark of an exclusive open is cleared.
  [[nodiscard]] bool releaseIndexFile(CdxFile* f, Ref<ErrorObject>& err);
  // The index files are gone (erased to be built again): writes are allowed.
  void clearIndexState();
  // Index work outside a record write (building a tag): the same lock and
  // marker as a record write. `end` with ok false leaves the marker set.
  [[nodiscard]] bool beginIndexWork(CdxFile& f, Ref<ErrorObject>& err);
  [[nodiscard]] bool endIndexWork(CdxFile& f, bool ok, Ref<ErrorObject>& err);
  // Told how far a rebuild that repairs an interrupted update has come
  // (records done, records in all), and told (0, 0) once the repair has
  // ended, done or not.
  void setRepairProgress(std::function<void(uint32_t, uint32_t)> progress) { repairProgress_ = std::move(progress); }
  // Once the orders are bound after open: an update found cut short at open
  // is repaired now, under the write lock (a record's keys, or a rebuild);
  // when that fails the orders go and writes are refused, as for damage.
  void repairLeftAtOpen();

 private:
  Table(files::FileSystem& fs, files::File f, std::string path, DbfLayout layout, const TableOptions& opt);
  bool readHeaderCount(Ref<ErrorObject>& err);
  bool writeHeaderCount(Ref<ErrorObject>& err);
  bool readRecord(uint32_t n, std::string& out, Ref<ErrorObject>& err);
  bool writeRecord(uint32_t n, const std::string& rec, Ref<ErrorObject>& err);
  bool writeTail(Ref<ErrorObject>& err);
  bool writeTailRecords(Ref<ErrorObject>& err);
  uint32_t heldRecords() const { return static_cast<uint32_t>(tail_.size() / layout_.recordLength()); }
  bool appendHeld(Ref<ErrorObject>& err);
  bool packMemos(uint32_t records, Ref<ErrorObject>& err);
  bool fillCache(uint32_t n, Ref<ErrorObject>& err);
  bool cachedRun(uint32_t n, uint32_t last, std::string_view& run, Ref<ErrorObject>& err);
  struct KeyChange {
    TableOrder* order;
    bool remove;
    std::string oldKey;
    bool add;
    std::string newKey;
  };
  bool keyChanges(std::vector<KeyChange>& out, Ref<ErrorObject>& err);
  bool applyKeys(const std::vector<KeyChange>& changes, Ref<ErrorObject>& err);
  bool beginUpdate(const std::vector<CdxFile*>& files, const std::vector<KeyChange>* changes, Ref<ErrorObject>& err);
  std::string intentFor(const CdxFile& f, const std::vector<KeyChange>& changes) const;
  bool repairIndex(CdxFile& f, Ref<ErrorObject>& err);
  bool repairRecord(CdxFile& f, Ref<ErrorObject>& err);
  bool rebuildIndexFile(CdxFile& f, Ref<ErrorObject>& err);
  TableOrder* orderOf(const CdxFile& f, int tag);
  bool recoverAtOpen();
  bool endUpdate(const std::vector<CdxFile*>& files, bool ok, Ref<ErrorObject>& err);
  bool lockIndex(CdxFile& f, Ref<ErrorObject>& err);
  bool flushAlone(const std::vector<CdxFile*>& files, const std::vector<KeyChange>& changes, Ref<ErrorObject>& err);
  bool flushGrouped(const std::vector<CdxFile*>& files, const std::vector<KeyChange>& changes,
                    Ref<ErrorObject>& err);
  bool settleGroup(Ref<ErrorObject>& err);
  bool holdsKeysOf(const std::vector<KeyChange>& changes) const;
  bool buildHeldKeys(Ref<ErrorObject>& err);
  bool writeQueuedIntents(Ref<ErrorObject>& err);
  void repairNow(CdxFile& f);
  void holdMemoAllocation();
  static bool settleAllGroups(Ref<ErrorObject>& err);
  bool writeStamp(Ref<ErrorObject>& err);
  bool readFresh(uint32_t n, Ref<ErrorObject>& err);
  bool needsLock() const { return shared() && opt_.network && !file_.isMemory(); }
  bool keepsMarker() const { return opt_.exclusive; }
  bool writable(Ref<ErrorObject>& err);
  bool endOfFileWrite(Ref<ErrorObject>& err);
  // The field a put writes, or null with `err` set: no such field, the
  // phantom record past the end, or a table this process may not write.
  const FieldDef* fieldToWrite(int field, Ref<ErrorObject>& err);
  bool mayWrite(Ref<ErrorObject>& err);
  bool osLock(uint64_t off, uint64_t len, bool exclusive, Ref<ErrorObject>& err);
  bool osUnlock(uint64_t off, uint64_t len, Ref<ErrorObject>& err);
  bool releaseLocks(Ref<ErrorObject>& err);
  Ref<ErrorObject> ioError(int gen, int sub, const std::error_code& ec) const;

  files::FileSystem& fs_;
  files::File file_;
  std::string path_;
  DbfLayout layout_;
  TableOptions opt_;
  std::unique_ptr<MemoFile> memo_;
  std::shared_ptr<CdxFile> structural_;
  std::vector<TableOrder> orders_;

  uint32_t count_ = 0;       // records, as last read or written
  uint32_t diskCount_ = 0;   // records on disk (the rest are in tail_)
  uint32_t roomSeen_ = 0;    // whole records the file was last seen to hold
  std::string tail_;         // appended records not yet written (exclusive, or a shared group's)
  std::unique_ptr<RecordCache> cache_;  // disk tables: records read in blocks
  std::unique_ptr<HeaderView> view_;    // the header as the file holds it now
  uint64_t seenStamp_ = 0;              // shared: the change stamp the cached records go with
  std::string headMiddle_;              // header bytes 8 to 15 as read at open, written back unchanged
  bool stampDue_ = false;               // shared: records of ours written, the header not stamped yet
  struct Batch {
    bool open = false;
    bool failed = false;               // a flush in the group failed after its update began
    std::vector<CdxFile*> files;       // index files whose update is open
  };
  Batch batch_;
  // An exclusive group begun on an empty table: the keys of its new records,
  // by page tag, until the tags are built from them.
  struct HeldTag {
    std::shared_ptr<CdxFile> file;
    int tag = -1;
    std::vector<std::pair<std::string, uint32_t>> keys;
  };
  struct HeldKeys {
    bool on = false;
    uint32_t last = 0;  // the last record whose keys are held
    std::vector<HeldTag> tags;
  };
  HeldKeys held_;
  bool headerDirty_ = false;
  uint32_t headerCount_ = 0;  // shared: the record count the header holds, as last read or written by a group
  uint32_t recno_ = 1;
  bool phantom_ = true;
  std::string buf_;          // current record
  std::string orig_;         // as last read or written (keys in the orders come from it)
  std::string runScratch_;   // a record of recordRun read outside the cache
  bool inOrders_ = false;    // orig_'s entries are in the orders
  bool dirty_ = false;
  uint64_t writeSerial_ = 0;
  RecordSet locked_;
  bool fileLocked_ = false;
  IndexState indexState_ = IndexState::Sound;
  Ref<ErrorObject> indexError_;
  std::vector<CdxFile*> marked_;  // exclusive: files marked since the last commit
  bool closed_ = false;
  std::function<void(uint32_t, uint32_t)> repairProgress_;
  struct KeyScratch {  // kept between writes, so that their keys take no new memory
    std::vector<std::string> oldKeys, newKeys;
    std::vector<char> asked, hadOld, hasNew;
  };
  KeyScratch keyScratch_;
  bool openRepair_ = false;  // an update found cut short at open waits for the orders' expressions
};

}  // namespace kob::dbf
