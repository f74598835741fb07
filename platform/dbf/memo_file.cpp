// FPT memo file reading, writing and block allocation.
#include "platform/dbf/memo_file.h"

#include <cerrno>

#include "platform/dbf/byte_order.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {
namespace {

// Allocation lock, far from any data: writers of one memo file queue here.
constexpr uint64_t kAllocLockOffset = 0x7F00000000000000ull;
// How far past the end of the file the next free block may point: a writer
// that died between advancing it and writing its blocks leaves a gap as
// large as one memo; a counter far beyond is damage.
constexpr uint64_t kMaxGapBytes = 64ull << 20;
// The bytes read first of a memo: its block header and a short memo whole.
constexpr size_t kFirstRead = 4096;


}  // namespace

Ref<ErrorObject> MemoFile::ioError(int sub, const std::error_code& ec) const {
  return tableError(sub == sub::kWrite ? eg::kWrite : eg::kRead, sub, ec.value(), path_,
                    sub == sub::kWrite ? "Errore di scrittura del file dei memo" : "Errore di lettura del file dei memo");
}

bool MemoFile::create(files::FileSystem& fs, std::string_view path, int blockSize, Ref<ErrorObject>& err) {
  if (blockSize < 32 || blockSize > 32768) blockSize = 1024;
  std::error_code ec;
  auto f = fs.open(path, files::kReadWrite | files::kCreate, ec);
  if (ec) {
    err = tableError(eg::kCreate, sub::kCreate, ec.value(), std::string(path), "Impossibile creare il file dei memo");
    return false;
  }
  uint32_t bs = static_cast<uint32_t>(blockSize);
  uint32_t first = static_cast<uint32_t>((kHeaderSize + bs - 1) / bs);
  std::string h(std::max<size_t>(kHeaderSize, first * bs), '\0');
  auto* p = reinterpret_cast<unsigned char*>(h.data());
  putBe32(p, first);
  p[6] = static_cast<unsigned char>(bs >> 8);
  p[7] = static_cast<unsigned char>(bs & 0xFF);
  if (!f.truncate(0, ec) || f.writeAt(0, h.data(), h.size(), ec) != h.size() || !f.close(ec)) {
    err = tableError(eg::kCreate, sub::kCreate, ec.value(), std::string(path), "Impossibile creare il file dei memo");
    return false;
  }
  return true;
}

std::unique_ptr<MemoFile> MemoFile::open(files::FileSystem& fs, std::string_view path, bool readOnly,
                                         Ref<ErrorObject>& err) {
  std::error_code ec;
  auto f = fs.open(path, readOnly ? files::kRead : files::kReadWrite, ec);
  if (ec) {
    int os = ec.value() == ENOENT ? 2 : ec.value();
    err = tableError(eg::kOpen, sub::kMemoOpen, os, std::string(path), "Impossibile aprire il file dei memo");
    return nullptr;
  }
  unsigned char h[8] = {};
  if (f.readAt(0, h, sizeof h, ec) != sizeof h) {
    err = tableError(eg::kCorruption, sub::kMemoOpen, 0, std::string(path), "File dei memo danneggiato: intestazione troncata");
    return nullptr;
  }
  uint32_t bs = static_cast<uint32_t>(h[6]) << 8 | h[7];
  if (bs == 0) bs = 512;  // some writers leave it zero for the classic size
  if (bs < 16) {
    err = tableError(eg::kCorruption, sub::kMemoOpen, 0, std::string(path), "File dei memo danneggiato: dimensione dei blocchi non valida");
    return nullptr;
  }
  return std::unique_ptr<MemoFile>(new MemoFile(std::move(f), std::string(path), bs));
}

bool MemoFile::read(uint32_t block, std::string& out, Ref<ErrorObject>& err) {
  out.clear();
  if (block == 0) return true;
  std::error_code ec;
  const uint64_t at = static_cast<uint64_t>(block) * blockSize_;
  // A short memo comes whole with its block header in one read; a longer
  // one is checked against the file's size before the rest is read.
  std::string first(kFirstRead, '\0');
  const size_t got = at < kHeaderSize ? 0 : file_.readAt(at, first.data(), first.size(), ec);
  if (got < 8) {
    err = tableError(eg::kCorruption, sub::kCorrupt, 0, path_, "File dei memo danneggiato: blocco fuori dal file");
    return false;
  }
  const uint32_t len = be32(reinterpret_cast<const unsigned char*>(first.data()) + 4);
  if (8 + uint64_t{len} <= got) {
    out.assign(first, 8, len);
    return true;
  }
  const uint64_t size = file_.size(ec);
  if (ec || at + 8 + len > size) {
    err = tableError(eg::kCorruption, sub::kCorrupt, 0, path_, "File dei memo danneggiato: lunghezza oltre la fine del file");
    return false;
  }
  out.assign(first, 8, got - 8);
  out.resize(len);
  const size_t rest = len - (got - 8);
  if (file_.readAt(at + got, out.data() + (got - 8), rest, ec) != rest) {
    err = ioError(sub::kRead, ec);
    return false;
  }
  return true;
}

bool MemoFile::allocate(uint32_t blocks, uint32_t& first, Ref<ErrorObject>& err) {
  if (holding_ && known_) {
    if (next_ + blocks > 0xFFFFFFFFull) {
      err = tableError(eg::kCorruption, sub::kCorrupt, 0, path_,
                       "File dei memo danneggiato: contatore dei blocchi liberi non valido");
      return false;
    }
    first = static_cast<uint32_t>(next_);
    next_ += blocks;
    moved_ = true;
    return true;
  }
  std::error_code ec;
  // Held, nobody else allocates: the lock would only queue us behind ourselves.
  if (!holding_ && !file_.lock(kAllocLockOffset, 1, true, true, ec)) {
    err = tableError(eg::kLock, sub::kWrite, ec.value(), path_, "Blocco del file dei memo non riuscito");
    return false;
  }
  unsigned char h[4];
  bool ok = file_.readAt(0, h, 4, ec) == 4;
  uint64_t size = ok ? file_.size(ec) : 0;
  ok = ok && !ec;
  if (ok) {
    uint64_t next = be32(h);
    uint64_t minFirst = (kHeaderSize + blockSize_ - 1) / blockSize_;
    // A header behind the end of the file (a writer that died) is pushed forward.
    uint64_t endBlock = (size + blockSize_ - 1) / blockSize_;
    if (next < minFirst || next < endBlock) next = std::max(minFirst, endBlock);
    // Block numbers are 32 bits: a counter that would pass them, or that
    // points far beyond the file, would wrap or leave the file full of holes.
    if (next + blocks > 0xFFFFFFFFull || (next - endBlock) * blockSize_ > kMaxGapBytes) {
      err = tableError(eg::kCorruption, sub::kCorrupt, 0, path_,
                       "File dei memo danneggiato: contatore dei blocchi liberi non valido");
      ok = false;
    } else {
      first = static_cast<uint32_t>(next);
      if (holding_) {
        known_ = moved_ = true;
        next_ = next + blocks;
      } else {
        putBe32(h, static_cast<uint32_t>(next + blocks));
        ok = file_.writeAt(0, h, 4, ec) == 4;
      }
    }
  }
  if (!ok && !err) err = ioError(ec && ec.value() != 0 && size == 0 ? sub::kRead : sub::kWrite, ec);
  std::error_code unlockEc;
  if (!holding_ && !file_.unlock(kAllocLockOffset, 1, unlockEc) && ok) {
    err = tableError(eg::kLock, sub::kWrite, unlockEc.value(), path_, "Sblocco del file dei memo non riuscito");
    ok = false;
  }
  return ok;
}

bool MemoFile::endHeldAllocation(Ref<ErrorObject>& err) {
  const bool moved = moved_;
  holding_ = known_ = moved_ = false;
  if (!moved) return true;
  unsigned char h[4];
  putBe32(h, static_cast<uint32_t>(next_));
  std::error_code ec;
  if (file_.writeAt(0, h, 4, ec) == 4) return true;
  if (!err) err = ioError(sub::kWrite, ec);
  return false;
}

bool MemoFile::write(std::string_view data, uint32_t& block, Ref<ErrorObject>& err) {
  block = 0;
  if (data.empty()) return true;
  if (data.size() > 0xFFFFFFF0u) {
    err = tableError(eg::kDataWidth, sub::kDataWidth, 0, path_, "Memo troppo lungo");
    return false;
  }
  uint64_t total = 8 + data.size();
  uint32_t need = static_cast<uint32_t>((total + blockSize_ - 1) / blockSize_);
  std::error_code ec;
  if (!allocate(need, block, err)) return false;
  std::string buf(static_cast<size_t>(need) * blockSize_, '\0');
  auto* p = reinterpret_cast<unsigned char*>(buf.data());
  putBe32(p, kTypeText);
  putBe32(p + 4, static_cast<uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), buf.begin() + 8);
  uint64_t at = static_cast<uint64_t>(block) * blockSize_;
  if (file_.writeAt(at, buf.data(), buf.size(), ec) != buf.size()) {
    err = ioError(sub::kWrite, ec);
    return false;
  }
  return true;
}

}  // namespace kob::dbf
