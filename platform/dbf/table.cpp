// Table: records, memo fields, appends, locks and order upkeep.
#include "platform/dbf/table.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/dbf/buffer_swap.h"
#include "platform/dbf/byte_stream.h"
#include "platform/dbf/cdx_journal.h"
#include "platform/dbf/table_error.h"
#include "platform/dbf/update_steps.h"

namespace kob::dbf {
namespace {

constexpr size_t kTailLimit = 4u << 20;   // write-behind buffer of an exclusive table
constexpr size_t kHeadFirstRead = 8192;   // bytes read at an open for the header
constexpr int kAppendLockTries = 200;     // append lock: tries 10 ms apart

// The whole records a file of `size` bytes holds after its header.
uint32_t recordsIn(const DbfLayout& layout, uint64_t size) {
  const uint64_t room = size > layout.headerLength() ? (size - layout.headerLength()) / layout.recordLength() : 0;
  return static_cast<uint32_t>(std::min<uint64_t>(room, UINT32_MAX));
}

std::string withoutExtension(std::string_view p) {
  size_t slash = p.find_last_of('/');
  size_t dot = p.find_last_of('.');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) p = p.substr(0, dot);
  return std::string(p);
}

bool lowerCaseName(std::string_view p) {
  size_t slash = p.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? p : p.substr(slash + 1);
  for (char c : base)
    if (c >= 'A' && c <= 'Z') return false;
  return true;
}

}  // namespace

std::string Table::tablePath(std::string_view path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) return std::string(path);
  return std::string(path) + (lowerCaseName(path) ? ".dbf" : ".DBF");
}

std::string Table::memoPath(std::string_view tablePath) {
  return withoutExtension(tablePath) + (lowerCaseName(tablePath) ? ".fpt" : ".FPT");
}

std::string Table::indexPath(std::string_view tablePath) {
  return withoutExtension(tablePath) + (lowerCaseName(tablePath) ? ".cdx" : ".CDX");
}

Table::Table(files::FileSystem& fs, files::File f, std::string path, DbfLayout layout, const TableOptions& opt)
    : fs_(fs), file_(std::move(f)), path_(std::move(path)), layout_(std::move(layout)), opt_(opt) {
  buf_ = layout_.blankRecord();
  orig_ = buf_;
  if (!file_.isMemory()) cache_ = std::make_unique<RecordCache>(layout_.recordLength(), opt_.recordCacheBytes);
  view_ = std::make_unique<HeaderView>(file_, shared());
}

Table::~Table() {
  if (batch_.open) {
    Ref<ErrorObject> ignored;  // callers that care end their writes first
    if (!endWrites(ignored)) ignored = nullptr;
  }
  if (closed_) return;
  Ref<ErrorObject> err;
  try {
    if (!close(err)) {
      // Nobody is left to tell: callers that care close the table first.
    }
  } catch (const ErrorUnwind&) {
    // a key expression failed while closing: callers that care close first
  }
}

Ref<ErrorObject> Table::ioError(int gen, int sub, const std::error_code& ec) const {
  return tableError(gen, sub, ec.value(), path_,
                    gen == eg::kWrite ? "Errore di scrittura dell'archivio" : "Errore di lettura dell'archivio");
}

bool Table::create(files::FileSystem& fs, std::string_view path, std::vector<FieldDef> fields, int memoBlockSize,
                   Ref<ErrorObject>& err) {
  std::string p = tablePath(path);
  std::string why = DbfLayout::validate(fields);
  if (!why.empty()) {
    err = tableError(eg::kDataWidth, sub::kDataWidth, 0, p, "Struttura dell'archivio non valida: " + why, "DBCREATE");
    return false;
  }
  DbfLayout layout(std::move(fields));
  std::error_code ec;
  auto createError = [&](int os) {
    err = tableError(eg::kCreate, sub::kCreate, os, p, "Impossibile creare l'archivio", "DBCREATE");
    return false;
  };
  // The file is emptied only once nobody else has it open, and stays locked
  // until the memo file and the index are in step with it.
  auto f = fs.open(p, files::kReadWrite | files::kCreate, ec);
  if (ec) return createError(ec.value());
  if (!f.isMemory() && !f.lock(kOpenModeOffset, 1, true, false, ec)) {
    if (ec != std::errc::resource_unavailable_try_again) return createError(ec.value());
    err = tableError(eg::kCreate, sub::kCreate, oscode::kSharing, p,
                     "Impossibile creare l'archivio: \xE8 aperto da un altro utente", "DBCREATE");
    return false;
  }
  std::string h = layout.headerBytes(0, Date::today());
  h.push_back('\x1A');
  if (!f.truncate(0, ec) || f.writeAt(0, h.data(), h.size(), ec) != h.size())
    return createError(ec ? ec.value() : EIO);
  if (layout.hasMemo() && !MemoFile::create(fs, memoPath(p), memoBlockSize, err)) return false;
  // A stale index of an older table of the same name would not match.
  if (!fs.eraseIfPresent(indexPath(p), ec) || !fs.eraseIfPresent(CdxJournal::pathFor(indexPath(p)), ec))
    return createError(ec.value());
  if (!f.close(ec)) return createError(ec.value());
  return true;
}

std::unique_ptr<Table> Table::open(files::FileSystem& fs, std::string_view path, const TableOptions& opt,
                                   Ref<ErrorObject>& err) {
  std::string p = tablePath(path);
  std::error_code ec;
  auto f = fs.open(p, opt.readOnly ? files::kRead : files::kReadWrite, ec);
  if (ec) {
    int os = ec.value() == ENOENT ? oscode::kNotFound : ec.value();
    err = tableError(eg::kOpen, sub::kTableOpen, os, p, "Impossibile aprire l'archivio", "DBUSEAREA");
    return nullptr;
  }
  if (!f.isMemory() && !f.lock(kOpenModeOffset, 1, opt.exclusive && !opt.readOnly, false, ec)) {
    bool refused = ec == std::errc::resource_unavailable_try_again;
    err = tableError(eg::kOpen, sub::kTableOpen, refused ? oscode::kSharing : ec.value(), p,
                     refused ? "Archivio in uso esclusivo da un altro utente" : "Impossibile aprire l'archivio",
                     "DBUSEAREA");
    return nullptr;
  }
  uint64_t size = f.size(ec);
  // The header only: a first read of a few pages holds that of most tables,
  // and tells the length of a longer one.
  std::string head(static_cast<size_t>(std::min<uint64_t>(size, kHeadFirstRead)), '\0');
  if (!ec) head.resize(f.readAt(0, head.data(), head.size(), ec));
  if (!ec && head.size() >= 10) {
    const size_t length =
        static_cast<unsigned char>(head[8]) | static_cast<size_t>(static_cast<unsigned char>(head[9])) << 8;
    if (length > head.size() && head.size() < size) {
      head.resize(static_cast<size_t>(std::min<uint64_t>(size, length)));
      head.resize(f.readAt(0, head.data(), head.size(), ec));
    }
  }
  if (ec) {
    err = tableError(eg::kRead, sub::kRead, ec.value(), p, "Errore di lettura dell'archivio", "DBUSEAREA");
    return nullptr;
  }
  std::string problem;
  auto layout = DbfLayout::parse(head, size, problem);
  if (!layout) {
    err = tableError(eg::kCorruption, sub::kTableOpen, 0, p, "Archivio danneggiato: " + problem, "DBUSEAREA");
    return nullptr;
  }
  std::unique_ptr<Table> t(new Table(fs, std::move(f), p, std::move(*layout), opt));
  t->headMiddle_ = head.substr(8, 8);
  t->roomSeen_ = recordsIn(t->layout_, size);  // the size just read: not asked again for the count
  if (t->layout_.hasMemo()) {
    t->memo_ = MemoFile::open(fs, memoPath(p), opt.readOnly, err);
    if (!t->memo_) return nullptr;
    t->holdMemoAllocation();
  }
  if (!t->readHeaderCount(err)) return nullptr;
  t->diskCount_ = t->count_;
  // The index file is opened when it is there: no look for it first.
  Ref<ErrorObject> indexErr;
  std::unique_ptr<CdxFile> cdx;
  if (opt.autoOpenIndex) cdx = CdxFile::open(fs, indexPath(p), opt.readOnly, indexErr);
  if (opt.autoOpenIndex && (cdx || indexErr->osCode != ENOENT)) {
    if (!cdx) {
      // A file that cannot be read at all is damaged when it is there: the
      // table opens without its orders and waits for the rebuild.
      if (indexErr->osCode != 0) {
        err = indexErr;
        return nullptr;
      }
      t->setIndexState(IndexState::Damaged, indexErr);
    } else {
      cdx->setCacheLimit(opt.indexCachePages);
      t->structural_ = std::move(cdx);
      CdxHealth health = t->structural_->probe();
      if (health == CdxHealth::Interrupted && !opt.readOnly && t->recoverAtOpen()) health = CdxHealth::Sound;
      if (health == CdxHealth::Interrupted || health == CdxHealth::Damaged) {
        bool damaged = health == CdxHealth::Damaged;
        t->indexState_ = damaged ? IndexState::Damaged : IndexState::Interrupted;
        t->indexError_ = tableError(eg::kCorruption, sub::kIndexStale, 0, indexPath(p),
                                    damaged ? "Indice danneggiato: va ricostruito"
                                            : "Indice non allineato con l'archivio: un aggiornamento si \xE8 "
                                              "interrotto",
                                    "DBUSEAREA");
      } else {
        for (int i = 0; i < t->structural_->tagCount(); ++i)
          t->orders_.push_back({t->structural_, i, true, {}, {}, false, {}});
      }
    }
  }
  if (!t->go(1, err)) return nullptr;
  return t;
}

bool Table::readHeaderCount(Ref<ErrorObject>& err) {
  unsigned char h[HeaderView::kBytes];
  std::error_code ec;
  if (!view_->read(h, ec)) {
    err = tableError(eg::kCorruption, sub::kCorrupt, 0, path_, "Archivio danneggiato: intestazione troncata");
    return false;
  }
  // Another workstation wrote since the cached records were read.
  const uint64_t stamp = HeaderView::stampOf(h);
  if (shared() && stamp != seenStamp_) {
    if (cache_) cache_->clear();
    seenStamp_ = stamp;
  }
  uint32_t n = DbfLayout::recCountOf(std::string_view(reinterpret_cast<const char*>(h), 8));
  // A count past the end of the file (a writer stopped half way) is cut to
  // the records present. The file's size is asked only for a count beyond
  // the records already seen in it: while it is open it never shrinks but
  // by this object's own zap or pack.
  if (n > roomSeen_) roomSeen_ = recordsIn(layout_, file_.size(ec));
  count_ = std::min(n, roomSeen_);
  if (opt_.exclusive || headerDirty_) count_ = std::max(count_, diskCount_ + static_cast<uint32_t>(tail_.size() / layout_.recordLength()));
  return true;
}

bool Table::writeHeaderCount(Ref<ErrorObject>& err) {
  std::string bytes = DbfLayout::recCountBytes(diskCount_, Date::today());
  // Shared, the change stamp goes in the same write (the bytes between are
  // written back as they were).
  const uint64_t stamp = HeaderView::freshStamp();
  if (shared() && headMiddle_.size() == 8) {
    bytes += headMiddle_;
    putLeBytes(bytes, stamp, 8);
  }
  std::error_code ec;
  if (file_.writeAt(1, bytes.data(), bytes.size(), ec) != bytes.size()) {
    err = ioError(eg::kWrite, sub::kWrite, ec);
    return false;
  }
  headerDirty_ = false;
  headerCount_ = diskCount_;
  if (bytes.size() > 7) {
    stampDue_ = false;
    if (fileLocked_) seenStamp_ = stamp;  // nobody else writes: the cache is ours
  }
  return true;
}

bool Table::writeStamp(Ref<ErrorObject>& err) {
  if (!shared() || !stampDue_) return true;
  std::string bytes;
  const uint64_t stamp = HeaderView::freshStamp();
  putLeBytes(bytes, stamp, 8);
  std::error_code ec;
  if (file_.writeAt(HeaderView::kStampOffset, bytes.data(), bytes.size(), ec) != bytes.size()) {
    if (!err) err = ioError(eg::kWrite, sub::kWrite, ec);
    return false;
  }
  stampDue_ = false;
  if (fileLocked_) seenStamp_ = stamp;  // nobody else writes: the cache is ours
  return true;
}

// A record just locked, read from the file: a writer stopped before its stamp
// may have left the cache an older copy.
bool Table::readFresh(uint32_t n, Ref<ErrorObject>& err) {
  recCount();
  if (!cache_ || n == 0 || n > diskCount_ || n > count_) return true;
  const size_t len = layout_.recordLength();
  std::string rec(len, '\0');
  std::error_code ec;
  uint64_t off = layout_.headerLength() + static_cast<uint64_t>(n - 1) * len;
  if (file_.readAt(off, rec.data(), len, ec) != len) {
    err = ioError(eg::kRead, sub::kRead, ec);
    return false;
  }
  cache_->patch(n, rec);
  return true;
}

uint32_t Table::recCount() {
  if (shared()) {
    Ref<ErrorObject> ignored;
    readHeaderCount(ignored);
    // Records held back in tail_ (a group's appends) are not on disk yet.
    diskCount_ = std::max(diskCount_, count_ - heldRecords());
  }
  return count_;
}

bool Table::readRecord(uint32_t n, std::string& out, Ref<ErrorObject>& err) {
  const size_t len = layout_.recordLength();
  out.resize(len);
  if (n > diskCount_) {
    size_t at = static_cast<size_t>(n - diskCount_ - 1) * len;
    if (at + len > tail_.size()) return false;
    out.assign(tail_, at, len);
    return true;
  }
  if (cache_) {
    if (const char* hit = cache_->find(n)) {
      out.assign(hit, len);
      return true;
    }
    if (fillCache(n, err) && (cache_->find(n))) {
      out.assign(cache_->find(n), len);
      return true;
    }
    if (err) return false;
  }
  std::error_code ec;
  uint64_t off = layout_.headerLength() + static_cast<uint64_t>(n - 1) * len;
  size_t got = file_.readAt(off, out.data(), len, ec);
  if (got != len) {
    err = ioError(eg::kRead, sub::kRead, ec);
    return false;
  }
  return true;
}

bool Table::writeRecord(uint32_t n, const std::string& rec, Ref<ErrorObject>& err) {
  const size_t len = layout_.recordLength();
  if (n > diskCount_) {
    size_t at = static_cast<size_t>(n - diskCount_ - 1) * len;
    if (at + len > tail_.size()) tail_.resize(at + len, ' ');
    tail_.replace(at, len, rec);
    // A shared group's records go out without their count, which waits for the group's end.
    return tail_.size() < kTailLimit || (shared() ? writeTailRecords(err) : writeTail(err));
  }
  std::error_code ec;
  uint64_t off = layout_.headerLength() + static_cast<uint64_t>(n - 1) * len;
  if (file_.writeAt(off, rec.data(), len, ec) != len) {
    err = ioError(eg::kWrite, sub::kWrite, ec);
    return false;
  }
  if (cache_) cache_->patch(n, rec);
  if (shared()) stampDue_ = true;
  return true;
}

bool Table::fillCache(uint32_t n, Ref<ErrorObject>& err) {
  const size_t len = layout_.recordLength();
  uint64_t block = cache_->blockOf(n);
  uint64_t first = block * cache_->perBlock() + 1;
  uint64_t records = std::min<uint64_t>(cache_->perBlock(), diskCount_ + 1 - first);
  // Read straight into a buffer of the cache (one let go is used again).
  char* data = cache_->reserve(block);
  std::error_code ec;
  uint64_t off = layout_.headerLength() + (first - 1) * len;
  size_t got = file_.readAt(off, data, static_cast<size_t>(records * len), ec);
  if (ec) {
    err = ioError(eg::kRead, sub::kRead, ec);
    return false;
  }
  cache_->store(block, got - got % len);
  return true;
}

bool Table::recordRun(uint32_t n, uint32_t last, std::string_view& run, Ref<ErrorObject>& err) {
  run = {};
  if (!flush(err)) return false;
  // Shared, the stamp is looked at once a run: another workstation's writes
  // drop the cached blocks.
  if (n > count_ || shared()) recCount();
  last = std::min(last, count_);
  if (n == 0 || n > last) return true;
  const size_t len = layout_.recordLength();
  if (n > diskCount_) {  // held back by a group, or by an exclusive open
    const size_t at = static_cast<size_t>(n - diskCount_ - 1) * len;
    if (at + len > tail_.size()) return true;
    const size_t records = std::min<size_t>(last - n + 1, (tail_.size() - at) / len);
    run = std::string_view(tail_).substr(at, records * len);
    return true;
  }
  if (cache_ && !cachedRun(n, std::min(last, diskCount_), run, err)) return false;
  if (!run.empty()) return true;
  if (!readRecord(n, runScratch_, err)) return false;
  run = runScratch_;
  return true;
}

// The records from n to `last` (or to the end of n's block) out of the
// cache, the block read when it is not there whole; nothing when record n
// is still not cached (a file shorter than its count).
bool Table::cachedRun(uint32_t n, uint32_t last, std::string_view& run, Ref<ErrorObject>& err) {
  const size_t len = layout_.recordLength();
  const uint64_t blockEnd = (cache_->blockOf(n) + 1) * cache_->perBlock();
  const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(last, blockEnd));
  // A block keeps its records together: the run is whole when its last
  // record lies where the first one's place says.
  const auto whole = [&](const char* first) {
    return first != nullptr && cache_->find(end) == first + static_cast<size_t>(end - n) * len;
  };
  const char* first = cache_->find(n);
  if (!whole(first)) {
    if (!fillCache(n, err)) return false;
    first = cache_->find(n);
  }
  if (first == nullptr) return true;
  run = std::string_view(first, (whole(first) ? end - n + 1 : 1) * len);
  return true;
}

// The records held back go to the file in one write, after the last record
// on disk (shared, after their intents join the journals of the group's index
// files); the count in the header is left to writeTail. Shared, a write cut
// short keeps the records that reached the file whole (counted by the next
// write of the header, as if appended one by one until the failure) and
// drops the others: never counted, they stay invisible to every reader.
bool Table::writeTailRecords(Ref<ErrorObject>& err) {
  if (tail_.empty()) return true;
  if (shared() && !writeQueuedIntents(err)) {
    tail_.clear();
    count_ = diskCount_;
    headerDirty_ = diskCount_ != headerCount_;
    return false;
  }
  tail_.push_back('\x1A');
  std::error_code ec;
  uint64_t off = layout_.headerLength() + static_cast<uint64_t>(diskCount_) * layout_.recordLength();
  const size_t got = file_.writeAt(off, tail_.data(), tail_.size(), ec);
  if (got != tail_.size()) {
    tail_.pop_back();
    err = ioError(eg::kWrite, sub::kWrite, ec.value() ? ec : std::make_error_code(std::errc::io_error));
    if (shared()) {
      const size_t len = layout_.recordLength();
      size_t kept = std::min(got, tail_.size()) / len;
      // A write refused whole is tried again a record at a time: the records
      // the file takes are kept, as if appended one by one.
      std::error_code again;
      while (got == 0 && kept < tail_.size() / len &&
             file_.writeAt(off + kept * len, tail_.data() + kept * len, len, again) == len)
        ++kept;
      diskCount_ += static_cast<uint32_t>(kept);
      roomSeen_ = std::max(roomSeen_, diskCount_);
      count_ = diskCount_;
      tail_.clear();
      // Nothing kept: the header says what it said.
      headerDirty_ = diskCount_ != headerCount_;
    }
    return false;
  }
  diskCount_ += static_cast<uint32_t>((tail_.size() - 1) / layout_.recordLength());
  roomSeen_ = std::max(roomSeen_, diskCount_);
  tail_.clear();
  // A block cached before holds only records that were on disk then: the
  // new ones are read when asked for.
  if (cache_ && !shared()) cache_->clear();
  headerDirty_ = true;
  return true;
}

bool Table::writeTail(Ref<ErrorObject>& err) {
  return writeTailRecords(err) && (!headerDirty_ || writeHeaderCount(err));
}

bool Table::go(uint32_t n, Ref<ErrorObject>& err) {
  if (!flush(err) || !buildHeldKeys(err)) return false;
  // Shared, the header is looked at through its mapping: a stamp other than
  // the one last seen drops the cached records and takes the count again.
  if (n > count_ || shared()) recCount();
  Ref<ErrorObject> readErr;
  if (n >= 1 && n <= count_ && readRecord(n, buf_, readErr)) {
    recno_ = n;
    phantom_ = false;
    orig_ = buf_;
    inOrders_ = buf_[0] != '*';
    return true;
  }
  if (readErr) {
    err = readErr;
    return false;
  }
  recno_ = count_ + 1;
  phantom_ = true;
  buf_ = layout_.blankRecord();
  orig_ = buf_;
  inOrders_ = false;
  return true;
}

// The end-of-file record is never written: a write there is a fault of the
// caller (a search that found nothing, a table walked past its end).
bool Table::endOfFileWrite(Ref<ErrorObject>& err) {
  err = tableError(eg::kWrite, sub::kWrite, 0, path_,
                   "Scrittura non eseguita: nessun record corrente (fine dell'archivio)");
  return false;
}

bool Table::writable(Ref<ErrorObject>& err) {
  if (opt_.readOnly) {
    err = tableError(eg::kReadOnly, sub::kReadOnly, 0, path_, "Archivio aperto in sola lettura");
    return false;
  }
  if (indexState_ != IndexState::Sound) {
    err = tableError(eg::kCorruption, sub::kIndexStale, 0, path_,
                     "Scrittura rifiutata: gli indici dell'archivio vanno ricostruiti (" +
                         (indexError_ ? indexError_->description : std::string()) + ")");
    return false;
  }
  for (const auto& o : orders_)
    if (!o.bound()) {
      err = tableError(eg::kCorruption, sub::kIndexOpen, 0, o.file->path(),
                       "Scrittura rifiutata: l'indice " + o.name() + " non ha una definizione del programma");
      return false;
    }
  return true;
}

bool Table::mayWrite(Ref<ErrorObject>& err) {
  if (!writable(err)) return false;
  if (needsLock() && !fileLocked_ && !locked_.contains(recno_)) {
    err = tableError(eg::kUnlocked, sub::kUnlocked, 0, path_, "Scrittura senza blocco del record");
    return false;
  }
  return true;
}

Value Table::get(int field, Ref<ErrorObject>& err) {
  if (field < 0 || field >= static_cast<int>(layout_.fields().size())) {
    err = tableError(eg::kBound, sub::kNoField, 0, path_, "Campo inesistente");
    return Value();
  }
  if (layout_.fields()[field].type != 'M') return layout_.decode(buf_, field);
  std::string text;
  uint32_t block = layout_.memoBlock(buf_, field);
  if (block && memo_ && !memo_->read(block, text, err)) return Value();
  return Value::text(text);
}

const FieldDef* Table::fieldToWrite(int field, Ref<ErrorObject>& err) {
  if (field < 0 || field >= static_cast<int>(layout_.fields().size())) {
    err = tableError(eg::kBound, sub::kNoField, 0, path_, "Campo inesistente");
    return nullptr;
  }
  if (phantom_ ? !endOfFileWrite(err) : !mayWrite(err)) return nullptr;
  return &layout_.fields()[static_cast<size_t>(field)];
}

bool Table::put(int field, const Value& v, Ref<ErrorObject>& err) {
  const FieldDef* written = fieldToWrite(field, err);
  if (!written) return false;
  const FieldDef& f = *written;
  if (f.type == 'M') {
    if (!v.isText() && !v.isNil()) {
      err = tableError(eg::kDataType, sub::kDataType, 0, path_, "Tipo di dato errato: " + f.name);
      return false;
    }
    uint32_t block = 0;
    if (!memo_ || !memo_->write(v.asText(), block, err)) return false;
    updateStepDone(UpdateStep::MemoWritten);
    layout_.setMemoBlock(buf_, field, block);
    dirty_ = true;
    return true;
  }
  switch (layout_.encode(buf_, field, v)) {
    case PutResult::Ok: dirty_ = true; return true;
    case PutResult::WrongType:
      err = tableError(eg::kDataType, sub::kDataType, 0, path_, "Tipo di dato errato: " + f.name);
      return false;
    case PutResult::TooWide:
      err = tableError(eg::kDataWidth, sub::kDataWidth, 0, path_, "Valore troppo ampio per il campo " + f.name);
      return false;
  }
  return false;
}

bool Table::putCell(int field, std::string_view cell, Ref<ErrorObject>& err) {
  const FieldDef* written = fieldToWrite(field, err);
  if (!written) return false;
  const FieldDef& f = *written;
  if (f.type == 'M' || cell.size() != static_cast<size_t>(f.length)) {
    err = tableError(eg::kDataWidth, sub::kDataWidth, 0, path_, "Valore non ammesso per il campo " + f.name);
    return false;
  }
  std::memcpy(buf_.data() + f.offset, cell.data(), cell.size());
  dirty_ = true;
  return true;
}

// The named fields' bytes cut from the image and put as packed cells: one
// writer of several fields at once.
bool Table::putCells(const std::vector<int>& fields, std::string_view image, Ref<ErrorObject>& err) {
  const auto& defs = layout_.fields();
  std::string cells;
  for (const int field : fields) {
    if (field < 0 || field >= static_cast<int>(defs.size())) break;  // refused below, as a packed put refuses it
    const FieldDef& f = defs[static_cast<size_t>(field)];
    if (image.size() != layout_.recordLength()) {
      err = tableError(eg::kDataWidth, sub::kDataWidth, 0, path_, "Valore non ammesso per il campo " + f.name);
      return false;
    }
    cells.append(image.substr(f.offset, static_cast<size_t>(f.length)));
  }
  return putPackedCells(fields, cells, err);
}

bool Table::putPackedCells(const std::vector<int>& fields, std::string_view cells, Ref<ErrorObject>& err) {
  const auto& defs = layout_.fields();
  size_t width = 0;
  for (const int field : fields) {
    if (field < 0 || field >= static_cast<int>(defs.size())) {
      err = tableError(eg::kBound, sub::kNoField, 0, path_, "Campo inesistente");
      return false;
    }
    const FieldDef& f = defs[static_cast<size_t>(field)];
    width += static_cast<size_t>(f.length);
    if (f.type == 'M') {
      err = tableError(eg::kDataWidth, sub::kDataWidth, 0, path_, "Valore non ammesso per il campo " + f.name);
      return false;
    }
  }
  if (width != cells.size()) {
    err = tableError(eg::kDataWidth, sub::kDataWidth, 0, path_, "Valori non ammessi: ampiezza diversa dai campi");
    return false;
  }
  if (fields.empty()) return true;
  if (phantom_ ? !endOfFileWrite(err) : !mayWrite(err)) return false;
  const char* from = cells.data();
  for (const int field : fields) {
    const FieldDef& f = defs[static_cast<size_t>(field)];
    std::memcpy(buf_.data() + f.offset, from, static_cast<size_t>(f.length));
    from += f.length;
  }
  dirty_ = true;
  return true;
}

bool Table::setDeleted(bool on, Ref<ErrorObject>& err) {
  if (phantom_) return endOfFileWrite(err);
  if (!mayWrite(err)) return false;
  buf_[0] = on ? '*' : ' ';
  dirty_ = true;
  return true;
}

bool Table::keyOf(const TableOrder& o, std::string& key, Ref<ErrorObject>& err) {
  if (buf_[0] == '*' || !o.key) return false;
  if (o.condition) {
    const KeyRecipe* r = o.recipe.get();
    if (r && r->conditionKnown ? !r->holds(layout_, buf_) : !o.condition().asLogical()) return false;
  }
  const TagInfo& info = o.info();
  if (o.recipe && !o.recipe->parts.empty() && info.keyType == 'C') {
    o.recipe->key(layout_, buf_, info.keyLength, key);
    return true;
  }
  if (!encodeKey(o.key(), info.keyType, info.keyLength, key)) {
    err = tableError(eg::kDataType, sub::kDataType, 0, o.file->path(), "Tipo di dato errato nella chiave di " + info.name);
    return false;
  }
  return true;
}

// The entries to change for the record as it is now: an order whose key and
// condition read none of the fields changed since the record was last read
// or written (the deletion flag as it was) keeps its entry and is not asked.
bool Table::keyChanges(std::vector<KeyChange>& out, Ref<ErrorObject>& err) {
  out.clear();
  const size_t n = orders_.size();
  if (n == 0) return true;
  std::vector<std::string>& oldKeys = keyScratch_.oldKeys;
  std::vector<std::string>& newKeys = keyScratch_.newKeys;
  std::vector<char>& asked = keyScratch_.asked;
  std::vector<char>& hadOld = keyScratch_.hadOld;
  std::vector<char>& hasNew = keyScratch_.hasNew;
  oldKeys.resize(n);
  newKeys.resize(n);
  asked.assign(n, 1);
  hadOld.assign(n, 0);
  hasNew.assign(n, 0);
  if (inOrders_ && buf_[0] == orig_[0])
    for (size_t i = 0; i < n; ++i) {
      const KeyRecipe* r = orders_[i].recipe.get();
      if (r && r->fieldsKnown && !r->fieldsDiffer(layout_, buf_, orig_)) asked[i] = 0;
    }
  if (inOrders_) {
    BufferSwap swap(buf_, orig_);
    for (size_t i = 0; i < n && !err; ++i)
      if (asked[i]) hadOld[i] = keyOf(orders_[i], oldKeys[i], err);
  }
  for (size_t i = 0; i < n && !err; ++i)
    if (asked[i]) hasNew[i] = keyOf(orders_[i], newKeys[i], err);
  if (err) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!asked[i] || (hadOld[i] == hasNew[i] && (!hadOld[i] || oldKeys[i] == newKeys[i]))) continue;
    out.push_back({&orders_[i], hadOld[i] != 0, std::move(oldKeys[i]), hasNew[i] != 0, std::move(newKeys[i])});
  }
  return true;
}

bool Table::applyKeys(const std::vector<KeyChange>& changes, Ref<ErrorObject>& err) {
  if (held_.on) held_.last = recno_;
  for (const KeyChange& c : changes) {
    CdxFile& f = *c.order->file;
    if (held_.on && !f.isMemoryTag(c.order->tag)) {  // a new record's key, for the tag's build
      if (!c.add) continue;
      auto t = std::find_if(held_.tags.begin(), held_.tags.end(),
                            [&](const HeldTag& h) { return h.file == c.order->file && h.tag == c.order->tag; });
      if (t == held_.tags.end()) t = held_.tags.insert(t, HeldTag{c.order->file, c.order->tag, {}});
      t->keys.emplace_back(c.newKey, recno_);
      continue;
    }
    // A key that should be there and is not means the index is out of step
    // (a unique tag may have kept another record's entry instead).
    if (c.remove && !f.deleteKey(c.order->tag, c.oldKey, recno_) && (f.lastError() || !c.order->info().unique)) {
      err = f.lastError() ? f.lastError()
                          : tableError(eg::kCorruption, sub::kCorrupt, 0, f.path(),
                                       "Indice danneggiato: chiave mancante nel tag " + c.order->name());
      f.clearError();
      return false;
    }
    if (c.add && !f.insertKey(c.order->tag, c.newKey, recno_) && f.lastError()) {
      err = f.lastError();
      f.clearError();
      return false;
    }
  }
  return true;
}

bool Table::beginIndexWork(CdxFile& f, Ref<ErrorObject>& err) { return beginUpdate({&f}, nullptr, err); }

bool Table::endIndexWork(CdxFile& f, bool ok, Ref<ErrorObject>& err) { return endUpdate({&f}, ok, err); }

// Shared: each file's write lock (an update another process left cut short
// is repaired first), then its journal and marker. Exclusive: the marker
// once, until the commit. Nothing of ours is written when this fails.
bool Table::beginUpdate(const std::vector<CdxFile*>& files, const std::vector<KeyChange>* changes,
                        Ref<ErrorObject>& err) {
  size_t locked = 0;
  auto takeError = [&](CdxFile& f) {
    if (!err)
      err = f.lastError() ? f.lastError()
                          : tableError(eg::kLock, sub::kWrite, 0, f.path(), "Blocco dell'indice non riuscito");
    f.clearError();
  };
  bool ok = true;
  for (CdxFile* f : files) {
    if (keepsMarker() && std::find(marked_.begin(), marked_.end(), f) != marked_.end()) continue;
    if (shared() && !lockIndex(*f, err)) {
      takeError(*f);
      if (err->subCode == sub::kIndexStale) setIndexState(IndexState::Damaged, err);
      ok = false;
      break;
    }
    if (shared()) ++locked;
    if (f->pendingRepair() != CdxRepair::None && !repairIndex(*f, err)) {
      ok = false;
      break;
    }
    if (!f->beginUpdate(shared() && changes ? intentFor(*f, *changes) : std::string())) {
      takeError(*f);
      ok = false;
      break;
    }
    if (keepsMarker()) marked_.push_back(f);
  }
  if (ok) return true;
  for (size_t i = 0; i < locked; ++i)
    if (!files[i]->unlock()) files[i]->clearError();  // the first failure is the one reported
  return false;
}

// Marks the files sound again when the change went through. Shared, a failed
// change drops what it held and leaves the mark and the journal for the next
// holder of the lock to repair; exclusive, it leaves the table refusing
// writes until the index is rebuilt. Releases the locks.
bool Table::endUpdate(const std::vector<CdxFile*>& files, bool ok, Ref<ErrorObject>& err) {
  if (!ok && keepsMarker() && indexState_ == IndexState::Sound) setIndexState(IndexState::Interrupted, err);
  bool done = true;
  for (CdxFile* f : files) {
    bool ended = ok && (keepsMarker() || f->endUpdate());
    if (ok && !ended) done = false;
    if (!done && !err) err = f->lastError();
    if (!ended && !keepsMarker()) f->abandonUpdate();
    if (shared() && !f->unlock()) done = false;
    if (!done && !err) err = f->lastError();
    f->clearError();
  }
  return done;
}

void Table::setIndexState(IndexState state, Ref<ErrorObject> why) {
  if (state != IndexState::Sound) held_ = HeldKeys{};  // the rebuild that is due sets every key
  indexState_ = state;
  indexError_ = std::move(why);
  std::vector<CdxFile*> files;
  for (const auto& o : orders_)
    if (std::find(files.begin(), files.end(), o.file.get()) == files.end()) files.push_back(o.file.get());
  // Damage is marked in the file, so that the next process that opens the
  // table rebuilds it (an interrupted update is marked already). A read-only
  // file cannot carry the mark; the refusal of writes holds here anyway.
  if (state == IndexState::Damaged)
    for (CdxFile* f : files)
      if (!f->markDamaged()) f->clearError();
}

bool Table::releaseIndexFile(CdxFile* f, Ref<ErrorObject>& err) {
  if (!buildHeldKeys(err)) return false;
  auto it = std::find(marked_.begin(), marked_.end(), f);
  if (it == marked_.end()) return true;
  marked_.erase(it);
  if (indexState_ != IndexState::Sound || f->endUpdate()) return true;
  err = f->lastError();
  f->clearError();
  return false;
}

void Table::clearIndexState() {
  held_ = HeldKeys{};
  indexState_ = IndexState::Sound;
  indexError_ = nullptr;
  marked_.clear();
}

bool Table::flush(Ref<ErrorObject>& err) {
  if (!dirty_) return true;
  // A group whose flush failed ends its updates (left for the repair) first.
  if (batch_.failed && !settleGroup(err)) {
    discardChanges();
    return false;
  }
  std::vector<KeyChange> changes;
  if (!writable(err) || !keyChanges(changes, err)) {
    discardChanges();
    return false;
  }
  // Keys held by an exclusive group: a record other than a new one that
  // follows them has the tags built first.
  if (held_.on && !holdsKeysOf(changes) && !buildHeldKeys(err)) {
    discardChanges();
    return false;
  }
  std::vector<CdxFile*> files;
  for (const KeyChange& c : changes)
    if (!c.order->file->isMemoryTag(c.order->tag) &&
        std::find(files.begin(), files.end(), c.order->file.get()) == files.end())
      files.push_back(c.order->file.get());
  if (batch_.open) {
    if (!flushGrouped(files, changes, err)) {
      discardChanges();
      return false;
    }
  } else if (!flushAlone(files, changes, err)) {
    return false;
  }
  dirty_ = false;
  ++writeSerial_;
  orig_ = buf_;
  inOrders_ = true;
  return true;
}

bool Table::flushAlone(const std::vector<CdxFile*>& files, const std::vector<KeyChange>& changes,
                       Ref<ErrorObject>& err) {
  if (!beginUpdate(files, &changes, err)) {
    discardChanges();
    return false;
  }
  bool ok = writeRecord(recno_, buf_, err);
  if (ok) updateStepDone(UpdateStep::RecordWritten);
  ok = ok && applyKeys(changes, err);
  if (!endUpdate(files, ok, err)) ok = false;
  if (!writeStamp(err)) ok = false;
  if (!ok) discardChanges();
  return ok;
}

bool Table::commit(Ref<ErrorObject>& err) {
  if (!flush(err) || !buildHeldKeys(err)) return false;
  if (batch_.open && !endWrites(err)) return false;
  if (opt_.readOnly) return true;
  if (!writeTail(err)) return false;
  if (opt_.exclusive && memo_) {
    if (!memo_->endHeldAllocation(err)) return false;
    holdMemoAllocation();
  }
  if (indexState_ != IndexState::Sound) return true;
  for (CdxFile* f : marked_)
    if (!f->endUpdate()) {
      err = f->lastError();
      f->clearError();
      return false;
    }
  marked_.clear();
  return true;
}

bool Table::close(Ref<ErrorObject>& err) {
  if (closed_) return true;
  bool ok = commit(err);
  if (batch_.open) {
    Ref<ErrorObject> more;
    if (!endWrites(more) && ok) err = more, ok = false;
  }
  Ref<ErrorObject> more;
  if (!releaseLocks(more) && ok) err = more, ok = false;
  orders_.clear();
  structural_.reset();
  memo_.reset();
  std::error_code ec;
  if (!file_.close(ec) && ok) err = ioError(eg::kClose, sub::kWrite, ec), ok = false;
  closed_ = true;
  return ok;
}

bool Table::osLock(uint64_t off, uint64_t len, bool exclusive, Ref<ErrorObject>& err) {
  if (!needsLock()) return true;
  std::error_code ec;
  if (file_.lock(off, len, exclusive && !opt_.readOnly, false, ec)) return true;
  if (ec != std::errc::resource_unavailable_try_again)
    err = tableError(eg::kLock, sub::kWrite, ec.value(), path_, "Blocco dell'archivio non riuscito");
  return false;
}

bool Table::osUnlock(uint64_t off, uint64_t len, Ref<ErrorObject>& err) {
  if (!needsLock()) return true;
  std::error_code ec;
  if (file_.unlock(off, len, ec)) return true;
  if (!err) err = tableError(eg::kLock, sub::kWrite, ec.value(), path_, "Sblocco dell'archivio non riuscito");
  return false;
}

bool Table::append(bool releaseOthers, bool& lockRefused, Ref<ErrorObject>& err) {
  lockRefused = false;
  if (!flush(err) || !writable(err)) return false;
  if (shared() && fileLocked_ && batch_.open) return appendHeld(err);
  bool gotLock = false;
  for (int i = 0; i < kAppendLockTries && !gotLock && !err; ++i) {
    gotLock = osLock(kLockBase, 1, true, err);
    if (!gotLock && !err) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (err) return false;
  if (!gotLock) {
    lockRefused = true;
    return false;
  }
  bool ok = true;
  if (releaseOthers && !fileLocked_) {
    for (uint32_t r : locked_) ok = osUnlock(kLockBase + r, 1, err) && ok;
    locked_.clear();
  }
  if (ok && shared()) ok = readHeaderCount(err);
  uint32_t n = count_ + 1;
  // The new record is ours before anybody can see it in the count.
  if (ok && !fileLocked_ && !osLock(kLockBase + n, 1, true, err)) {
    if (!err) lockRefused = true;
    Ref<ErrorObject> more;
    if (!osUnlock(kLockBase, 1, more) && !err) err = more;
    return false;
  }
  const size_t length = layout_.recordLength();
  if (ok && shared()) {
    // Written as deleted: a record without keys is in step with the indexes
    // until its first flush gives it life and keys under the index lock.
    diskCount_ = count_;
    std::string bytes = layout_.blankRecord() + '\x1A';
    bytes[0] = '*';
    std::error_code ec;
    uint64_t off = layout_.headerLength() + static_cast<uint64_t>(count_) * layout_.recordLength();
    ok = file_.writeAt(off, bytes.data(), bytes.size(), ec) == bytes.size();
    if (!ok) err = ioError(eg::kWrite, sub::kWrite, ec.value() ? ec : std::make_error_code(std::errc::io_error));
    if (ok) {
      diskCount_ = n;
      roomSeen_ = std::max(roomSeen_, n);
      ok = writeHeaderCount(err);
    }
  } else if (ok) {
    tail_.append(length, ' ');  // a blank record
    if (tail_.size() >= kTailLimit) ok = writeTail(err);
  }
  if (ok) {
    count_ = n;
    locked_.insert(n);  // the new last record: no search
  } else if (!fileLocked_) {
    Ref<ErrorObject> more;
    if (!osUnlock(kLockBase + n, 1, more) && !err) err = more;
  }
  if (!osUnlock(kLockBase, 1, err)) ok = false;
  if (!ok) return false;
  recno_ = n;
  phantom_ = false;
  // Blank, in the buffers' own memory.
  buf_.assign(length, ' ');
  orig_.assign(length, ' ');
  inOrders_ = false;
  dirty_ = true;
  return true;
}

// A shared table locked whole by us, its writes grouped: nobody else can
// append (their lock of the new record is refused), so the append lock is
// not taken. The new record is held back (deleted until its flush gives it
// life) with the group's other new records; they go to the file together, in
// one write, when the group ends or the lock goes, and their count after
// them, before the index pages that hold their keys.
bool Table::appendHeld(Ref<ErrorObject>& err) {
  if (!headerDirty_) {
    if (!readHeaderCount(err)) return false;
    diskCount_ = headerCount_ = count_;
  }
  const uint32_t n = count_ + 1;
  std::string rec = layout_.blankRecord();
  rec[0] = '*';
  tail_ += rec;
  count_ = n;
  headerDirty_ = true;
  if (tail_.size() >= kTailLimit && !writeTailRecords(err)) return false;
  locked_.insert(n);
  recno_ = n;
  phantom_ = false;
  rec[0] = ' ';
  buf_ = std::move(rec);
  orig_ = buf_;
  inOrders_ = false;
  dirty_ = true;
  return true;
}

bool Table::zap(Ref<ErrorObject>& err) {
  if (!opt_.exclusive || opt_.readOnly) {
    err = tableError(eg::kShared, sub::kReadOnly, 0, path_, "Serve l'uso esclusivo dell'archivio", "ZAP");
    return false;
  }
  if (!writable(err)) return false;
  dirty_ = false;
  tail_.clear();
  held_.tags.clear();  // their records go: the tags are built empty below
  held_.last = 0;
  std::error_code ec;
  char eof = '\x1A';
  if (!file_.truncate(layout_.headerLength(), ec) || file_.writeAt(layout_.headerLength(), &eof, 1, ec) != 1) {
    err = ioError(eg::kWrite, sub::kWrite, ec);
    return false;
  }
  count_ = diskCount_ = roomSeen_ = 0;
  locked_.clear();  // the records are gone, and their locks with them (an exclusive open takes none from the system)
  if (cache_) cache_->clear();
  if (!writeHeaderCount(err)) return false;
  if (memo_) {
    int bs = static_cast<int>(memo_->blockSize());
    memo_.reset();
    if (!MemoFile::create(fs_, memoPath(path_), bs, err)) return false;
    memo_ = MemoFile::open(fs_, memoPath(path_), false, err);
    if (!memo_) return false;
    holdMemoAllocation();
  }
  for (auto& o : orders_) {
    if (!beginIndexWork(*o.file, err)) return false;
    bool built = o.file->buildTag(o.tag, [](std::string&, uint32_t&) { return false; });
    if (!built) {
      err = o.file->lastError();
      o.file->clearError();
    }
    if (!endIndexWork(*o.file, built, err) || !built) return false;
  }
  return go(0, err);
}

bool Table::pack(Ref<ErrorObject>& err) {
  if (!opt_.exclusive || opt_.readOnly) {
    err = tableError(eg::kShared, sub::kReadOnly, 0, path_, "Serve l'uso esclusivo dell'archivio", "PACK");
    return false;
  }
  if (!commit(err)) return false;
  std::string rec;
  uint32_t kept = 0;
  for (uint32_t r = 1; r <= count_; ++r) {
    if (!readRecord(r, rec, err)) return false;
    if (rec[0] == '*') continue;
    ++kept;
    if (kept != r && !writeRecord(kept, rec, err)) return false;
  }
  std::error_code ec;
  uint64_t end = layout_.headerLength() + static_cast<uint64_t>(kept) * layout_.recordLength();
  char eof = '\x1A';
  if (!file_.truncate(end, ec) || file_.writeAt(end, &eof, 1, ec) != 1) {
    err = ioError(eg::kWrite, sub::kWrite, ec);
    return false;
  }
  count_ = diskCount_ = roomSeen_ = kept;
  if (cache_) cache_->clear();
  ++writeSerial_;
  if (!writeHeaderCount(err) || !packMemos(kept, err)) return false;
  return go(1, err);
}

bool Table::lockRecord(uint32_t n, bool releaseOthers, Ref<ErrorObject>& err) {
  if (!flush(err)) return false;
  if (fileLocked_) {
    locked_.insert(n);
    return true;
  }
  if (releaseOthers) {
    bool ok = true;
    for (uint32_t r : locked_)
      if (r != n) ok = osUnlock(kLockBase + r, 1, err) && ok;
    bool had = locked_.contains(n);
    locked_.clear();
    if (had) locked_.insert(n);
    if (!ok) return false;
  }
  if (locked_.contains(n)) return true;
  if (!osLock(kLockBase + n, 1, true, err)) return false;
  locked_.insert(n);
  // The record may have changed while it was not ours: read it again.
  if (needsLock() && !readFresh(n, err)) return false;
  if (n == recno_ && !phantom_ && needsLock()) return go(n, err);
  return true;
}

bool Table::unlockRecord(uint32_t n, Ref<ErrorObject>& err) {
  bool ok = n != recno_ || flush(err);
  if (!locked_.erase(n)) return ok;
  if (!fileLocked_ && !osUnlock(kLockBase + n, 1, err)) ok = false;
  return ok;
}

bool Table::lockFile(Ref<ErrorObject>& err) {
  if (fileLocked_) return true;
  if (!flush(err)) return false;
  bool ok = true;
  for (uint32_t r : locked_) ok = osUnlock(kLockBase + r, 1, err) && ok;
  locked_.clear();
  if (!ok || !osLock(kLockBase + 1, kFileLockLength, true, err)) return false;
  fileLocked_ = true;
  holdMemoAllocation();
  // What is cached may come from a writer stopped before its stamp.
  if (cache_ && needsLock()) cache_->clear();
  if (!phantom_ && needsLock()) return go(recno_, err);
  return true;
}

// Memo blocks are taken without the allocation lock while nobody else can
// write: the table open exclusive, or locked whole through a real lock.
void Table::holdMemoAllocation() {
  if (memo_ && !opt_.readOnly && (opt_.exclusive || (fileLocked_ && needsLock()))) memo_->holdAllocation();
}

bool Table::releaseLocks(Ref<ErrorObject>& err) {
  // A record count held back under the table's lock reaches the header before the lock goes.
  bool ok = !shared() || writeTail(err);
  if (fileLocked_ && shared() && memo_ && !memo_->endHeldAllocation(err)) ok = false;
  if (fileLocked_) ok = osUnlock(kLockBase + 1, kFileLockLength, err) && ok;
  else
    for (uint32_t r : locked_) ok = osUnlock(kLockBase + r, 1, err) && ok;
  fileLocked_ = false;
  locked_.clear();
  return ok;
}

bool Table::unlockAll(Ref<ErrorObject>& err) {
  bool ok = flush(err);
  Ref<ErrorObject> more;
  if (!releaseLocks(more) && ok) err = more, ok = false;
  return ok;
}

bool Table::isLocked(uint32_t n) const { return fileLocked_ || locked_.contains(n); }

bool Table::ensureStructuralIndex(Ref<ErrorObject>& err) {
  if (structural_) return true;
  std::string p = indexPath(path_);
  std::unique_ptr<CdxFile> f =
      fs_.exists(p) ? CdxFile::open(fs_, p, opt_.readOnly, err) : CdxFile::create(fs_, p, err);
  if (!f) return false;
  f->setCacheLimit(opt_.indexCachePages);
  structural_ = std::move(f);
  return true;
}

void Table::dropStructuralIndex() {
  std::erase_if(held_.tags, [this](const HeldTag& t) { return t.file == structural_; });
  std::erase_if(orders_, [](const TableOrder& o) { return o.structural; });
  std::erase_if(marked_, [this](CdxFile* f) { return f == structural_.get(); });
  structural_.reset();
}

}  // namespace kob::dbf
