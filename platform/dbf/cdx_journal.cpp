// Writing and reading the journal beside a compound index file.
#include "platform/dbf/cdx_journal.h"

#include <cerrno>

#include "platform/core/error.h"
#include "platform/dbf/byte_stream.h"
#include "platform/dbf/cdx_store.h"
#include "platform/dbf/header_view.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {
namespace {

// Four-character tags that open the start, page and intent records; each reader compares the first
// four bytes of a record with one of them.
constexpr char kStartMagic[] = "KJS1";
constexpr char kPageMagic[] = "KJP1";
constexpr char kIntentMagic[] = "KJI1";
// Caps on an intent's length and on a page record's write count, checked before any buffer is
// sized, so a damaged length field cannot make the reader allocate a huge buffer.
constexpr size_t kMaxIntent = 1u << 20;
constexpr uint32_t kMaxWrites = 1u << 16;

uint64_t journalChecksum(std::string_view bytes) {
  // Each byte is xored into the state, which is then multiplied by a fixed odd constant, wrapping
  // modulo 2^64. The same function seals records on write and checks them on read.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

bool magicAt(LeReader& r, const char* magic) {
  std::string got;
  return r.text(got, 4) && got == magic;
}

// The checksum that follows what was read since `from`.
bool checksumAt(LeReader& r, size_t from) {
  // Hashes from the record's tag through its payload, the same bytes the writer hashed before it
  // appended the checksum, so any changed or cut-short byte fails the match.
  const uint64_t want = journalChecksum(r.bytes().substr(from, r.at() - from));
  uint64_t got = 0;
  return r.integer(got, 8) && got == want;
}

bool readPageRecord(LeReader& r, uint64_t number, CdxJournal::PageRecord& out) {
  const size_t from = r.at();
  uint64_t n = 0, last = 0, count = 0;
  // A number other than the start record's marks a record left over from an earlier update: start
  // rewrites the file from offset zero and never shortens it.
  if (!magicAt(r, kPageMagic) || !r.integer(n, 8) || n != number || !r.integer(last, 1) || !r.integer(count, 4) ||
      count > kMaxWrites)
    return false;
  // Any nonzero byte counts as last; the writer stores only 1 or 0.
  out.last = last != 0;
  out.writes.resize(static_cast<size_t>(count));
  for (auto& [offset, bytes] : out.writes) {
    uint64_t len = 0;
    if (!r.integer(offset, 8) || !r.integer(len, 4) || !r.text(bytes, static_cast<size_t>(len))) return false;
  }
  return checksumAt(r, from);
}

bool readIntentRecord(LeReader& r, uint64_t number, std::string& out) {
  const size_t from = r.at();
  uint64_t n = 0, length = 0;
  if (!magicAt(r, kIntentMagic) || !r.integer(n, 8) || n != number || !r.integer(length, 4) || length > kMaxIntent ||
      !r.text(out, static_cast<size_t>(length)))
    return false;
  return checksumAt(r, from);
}

}  // namespace

CdxJournal::CdxJournal(files::FileSystem& fs, std::string indexPath)
    : fs_(fs),
      path_(pathFor(indexPath)),
      // Seeded from the process's own stamp source: a random device per
      // opened index cost a system call on every table open.
      numbers_(HeaderView::freshStamp()) {}

void CdxJournal::ensureOpen() {
  if (file_.isOpen()) return;
  std::error_code ec;
  file_ = fs_.open(path_, files::kReadWrite | files::kCreate, ec);
  if (ec || !file_.isOpen())
    throw CdxFault{eg::kOpen, sub::kIndexOpen, ec ? ec.value() : EIO, "Impossibile aprire il giornale dell'indice"};
}

void CdxJournal::writeAt(uint64_t offset, const std::string& bytes) {
  ensureOpen();
  std::error_code ec;
  if (file_.writeAt(offset, bytes.data(), bytes.size(), ec) != bytes.size() || ec)
    throw CdxFault{eg::kWrite, sub::kWrite, ec ? ec.value() : EIO, "Errore di scrittura del giornale dell'indice"};
}

void CdxJournal::start(Kind kind, std::string_view intent) {
  // Forcing the low bit makes every update number odd, so it is never zero.
  number_ = numbers_() | 1;
  kind_ = kind;
  std::string rec(kStartMagic, 4);
  putLeBytes(rec, number_, 8);
  rec.push_back(static_cast<char>(kind));
  putLeBytes(rec, intent.size(), 4);
  rec.append(intent);
  putLeBytes(rec, journalChecksum(rec), 8);
  // Written at offset 0 over any earlier journal. end_ then points just past this record, where
  // the intent and page records are appended.
  writeAt(0, rec);
  end_ = rec.size();
}

// One intent record each, all in one write.
void CdxJournal::addIntents(const std::vector<std::string>& intents) {
  std::string bytes;
  for (const std::string& intent : intents) {
    std::string rec(kIntentMagic, 4);
    putLeBytes(rec, number_, 8);
    putLeBytes(rec, intent.size(), 4);
    rec.append(intent);
    putLeBytes(rec, journalChecksum(rec), 8);
    bytes += rec;
  }
  // An empty list writes nothing and leaves end_ unchanged.
  if (bytes.empty()) return;
  writeAt(end_, bytes);
  end_ += bytes.size();
}

void CdxJournal::addPages(const Writes& writes, bool last) {
  std::string rec(kPageMagic, 4);
  putLeBytes(rec, number_, 8);
  rec.push_back(last ? 1 : 0);
  putLeBytes(rec, writes.size(), 4);
  for (const auto& [offset, bytes] : writes) {
    putLeBytes(rec, offset, 8);
    putLeBytes(rec, bytes.size(), 4);
    rec += bytes;
  }
  putLeBytes(rec, journalChecksum(rec), 8);
  writeAt(end_, rec);
  end_ += rec.size();
}

CdxJournal::Content CdxJournal::read() {
  Content c;
  std::error_code ec;
  // A missing journal reads as an empty Content with started false, and the file is not created,
  // as ensureOpen would create it.
  if (!fs_.exists(path_)) return c;
  ensureOpen();
  const uint64_t size = file_.size(ec);
  // At most 2^31 bytes are read; a shorter read shrinks the buffer to the bytes that arrived.
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(size, uint64_t{1} << 31)), '\0');
  if (!ec) bytes.resize(file_.readAt(0, bytes.data(), bytes.size(), ec));
  if (ec) throw CdxFault{eg::kRead, sub::kRead, ec.value(), "Errore di lettura del giornale dell'indice"};
  LeReader r(bytes);
  uint64_t number = 0, kind = 0, length = 0;
  if (!magicAt(r, kStartMagic) || !r.integer(number, 8) || !r.integer(kind, 1) || !r.integer(length, 4) ||
      length > kMaxIntent || !r.text(c.intent, static_cast<size_t>(length)) || !checksumAt(r, 0))
    return Content{};
  if (kind != static_cast<uint64_t>(Kind::Bulk) && kind != static_cast<uint64_t>(Kind::Record)) return Content{};
  c.started = true;
  c.kind = static_cast<Kind>(kind);
  // Further intents come before the pages that hold their keys; a record
  // that does not read whole ends what the journal says.
  for (;;) {
    const size_t at = r.at();
    std::string intent;
    // Intent records are accepted only until the first page record is read. After that point, an
    // intent record is handed to the page reader, which rejects it and ends the scan.
    if (c.pages.empty() && readIntentRecord(r, number, intent)) {
      c.more.push_back(std::move(intent));
      continue;
    }
    // Rewinds past the failed intent attempt, so the page reader starts at the same record.
    r.seek(at);
    PageRecord p;
    if (!readPageRecord(r, number, p)) break;
    const bool last = p.last;
    c.pages.push_back(std::move(p));
    // The record flagged last closes the update; bytes after it are ignored.
    if (last) break;
  }
  return c;
}

}  // namespace kob::dbf
