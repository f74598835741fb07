// The unpacking of zip packages of received invoices through minizip.
#include "books/felimport/zip_unpack.h"

#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "books/einvoice/file_names.h"
#include "books/einvoice/work_folders.h"
#include "books/felimport/deflated_copies.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/files/bounded_read.h"
#include "platform/files/filesystem.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::felimport {
namespace {

struct ZipCloser {
  void operator()(void* z) const { unzClose(z); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// The package's bytes, read once, under minizip's file functions: its
// entries' headers and data are found in memory, not read piece by piece
// from the disk.
struct PackageBytes {
  std::string bytes;
  uint64_t pos = 0;
};

ZipHandle openInMemory(PackageBytes& package) {
  zlib_filefunc64_def io{};
  io.zopen64_file = [](voidpf opaque, const void*, int) -> voidpf { return opaque; };
  io.zread_file = [](voidpf, voidpf stream, void* buf, uLong size) -> uLong {
    PackageBytes& p = *static_cast<PackageBytes*>(stream);
    const uint64_t left = p.pos < p.bytes.size() ? p.bytes.size() - p.pos : 0;
    const uLong n = static_cast<uLong>(std::min<uint64_t>(left, size));
    if (n > 0) std::memcpy(buf, p.bytes.data() + p.pos, n);
    p.pos += n;
    return n;
  };
  io.zwrite_file = [](voidpf, voidpf, const void*, uLong) -> uLong { return 0; };
  io.ztell64_file = [](voidpf, voidpf stream) -> ZPOS64_T { return static_cast<PackageBytes*>(stream)->pos; };
  io.zseek64_file = [](voidpf, voidpf stream, ZPOS64_T offset, int origin) -> long {
    PackageBytes& p = *static_cast<PackageBytes*>(stream);
    const uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? p.pos
                          : origin == ZLIB_FILEFUNC_SEEK_END ? p.bytes.size()
                                                             : 0;
    if (offset > p.bytes.size() - base) return -1;
    p.pos = base + offset;
    return 0;
  };
  io.zclose_file = [](voidpf, voidpf) -> int { return 0; };
  io.zerror_file = [](voidpf, voidpf) -> int { return 0; };
  io.opaque = &package;
  return ZipHandle(unzOpen2_64("package", &io));
}

constexpr int kTooLarge = -1000;     // an entry above kMaxEntry
constexpr int kPackageFull = -1001;  // the package expands beyond kMaxTotal
constexpr int kBeyondDeclared = -1002;  // an entry inflates beyond its declared size
constexpr int kStopped = -1003;       // the user stopped the unpacking

struct Entry {
  std::string name;
  uint64_t size = 0;
  uLong crc = 0;
};

bool currentEntry(unzFile zip, Entry& e, int& code) {
  unz_file_info64 info{};
  char name[1024] = {0};
  code = unzGetCurrentFileInfo64(zip, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0);
  if (code != UNZ_OK) return false;
  e.name = name;
  e.size = info.uncompressed_size;
  e.crc = info.crc;
  return true;
}

// The entries' bytes, read raw from the package and inflated through one
// stream that serves every entry (its window is set up once per package,
// not once per entry), handed on a piece at a time; each entry's CRC is
// checked at its end. A deflated entry's raw stream is kept too when asked.
class EntryReader {
 public:
  EntryReader() : in_(kPiece), out_(kPiece) {}
  ~EntryReader() {
    if (ready_) inflateEnd(&z_);
  }
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  // The current entry, opened raw, to its end: `put(bytes, n)` gets each
  // piece and returns UNZ_OK to go on. UNZ_OK, or why the entry is refused.
  // `copy`, when given, gets a deflated entry's raw stream (else it stays
  // empty).
  template <class Put>
  int read(unzFile zip, const Entry& e, Put put, DeflatedCopy* copy) {
    int method = 0, level = 0;
    int code = unzOpenCurrentFile2(zip, &method, &level, 1);
    if (code != UNZ_OK) return code;
    if (method != 0 && method != Z_DEFLATED) code = UNZ_BADZIPFILE;
    else if (method == Z_DEFLATED && !restart()) code = Z_MEM_ERROR;
    uLong sum = crc32(0L, nullptr, 0);
    bool ended = method == 0;
    while (code == UNZ_OK) {
      const int n = unzReadCurrentFile(zip, in_.data(), static_cast<unsigned>(in_.size()));
      if (n <= 0) {
        code = n;
        break;
      }
      if (method == 0) {
        code = pass(in_.data(), static_cast<size_t>(n), sum, put);
      } else if (!ended) {
        if (copy) copy->raw.append(in_.data(), static_cast<size_t>(n));
        code = inflatePiece(static_cast<unsigned>(n), sum, ended, put);
      }
    }
    const int closed = unzCloseCurrentFile(zip);
    if (code == UNZ_OK) code = closed;
    if (code == UNZ_OK && !ended) code = Z_DATA_ERROR;  // the stream stops short
    if (code == UNZ_OK && sum != e.crc) code = UNZ_CRCERROR;
    if (copy && method == Z_DEFLATED && code == UNZ_OK) {
      copy->raw.resize(std::min<size_t>(copy->raw.size(), z_.total_in));  // not what follows the stream's end
      copy->size = e.size;
      copy->crc = static_cast<uint32_t>(e.crc);
      copy->level = level;
    } else if (copy) {
      copy->raw.clear();
    }
    return code;
  }

 private:
  static constexpr size_t kPiece = 65536;

  bool restart() {
    if (ready_) return inflateReset(&z_) == Z_OK;
    ready_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK;
    return ready_;
  }
  template <class Put>
  static int pass(const char* bytes, size_t n, uLong& sum, Put& put) {
    sum = crc32(sum, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(n));
    return n > 0 ? put(bytes, n) : UNZ_OK;
  }
  // The `n` raw bytes in in_ inflated; `ended` once the stream is whole.
  template <class Put>
  int inflatePiece(unsigned n, uLong& sum, bool& ended, Put& put) {
    z_.next_in = reinterpret_cast<Bytef*>(in_.data());
    z_.avail_in = n;
    do {
      z_.next_out = reinterpret_cast<Bytef*>(out_.data());
      z_.avail_out = static_cast<uInt>(out_.size());
      const int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc == Z_MEM_ERROR) return Z_MEM_ERROR;
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return Z_DATA_ERROR;
      ended = rc == Z_STREAM_END;
      const int code = pass(out_.data(), out_.size() - z_.avail_out, sum, put);
      if (code != UNZ_OK) return code;
    } while (!ended && z_.avail_out == 0);
    return UNZ_OK;
  }

  z_stream z_{};
  bool ready_ = false;
  std::vector<char> in_, out_;
};

// The current entry written into `target` a piece at a time through
// `reader` (one serves the whole package); `total` counts the bytes the
// package has expanded to; `copy`, when given, the entry's raw stream.
// UNZ_OK, or why it failed (the partial file is then erased).
int copyEntry(Runtime& rt, unzFile zip, const Entry& e, const std::string& target, uint64_t& total,
              EntryReader& reader, DeflatedCopy* copy) {
  if (e.size > ZipUnpack::kMaxEntry) return kTooLarge;
  if (total + e.size > ZipUnpack::kMaxTotal) return kPackageFull;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  files::File out = fs.open(target, files::kWrite | files::kCreate | files::kTruncate, ec);
  int code = UNZ_OK;
  if (!out.isOpen()) code = UNZ_ERRNO;
  // The room of the whole entry taken at once: the file does not grow piece by piece.
  else if (e.size > 0 && !out.truncate(e.size, ec)) code = UNZ_ERRNO;
  uint64_t written = 0;
  if (code == UNZ_OK)
    code = reader.read(zip, e, [&](const char* bytes, size_t n) {
      written += n;
      if (written > e.size) return kBeyondDeclared;
      if (written > ZipUnpack::kMaxEntry) return kTooLarge;
      if (total + written > ZipUnpack::kMaxTotal) return kPackageFull;
      return out.writeAt(written - n, bytes, n, ec) == n ? UNZ_OK : UNZ_ERRNO;
    }, copy);
  if (code == UNZ_OK && written != e.size) code = UNZ_BADZIPFILE;  // not the size the package declares
  if (out.isOpen() && !out.close(ec) && code == UNZ_OK) code = UNZ_ERRNO;
  if (code == UNZ_OK) {
    total += written;
    return code;
  }
  std::error_code ignored;
  if (out.isOpen() || fs.exists(target)) (void)fs.eraseIfPresent(target, ignored);
  return code;
}

std::string refusal(int code, const std::string& name) {
  return "Errore: " + zipErrorText(code) + "\nImpossibile estrarre il file " + name;
}

}  // namespace

std::string zipErrorText(int code) {
  switch (code) {
    case UNZ_OK: return "nessun errore";
    case UNZ_ERRNO: return "errore di lettura o scrittura del file";
    case UNZ_PARAMERROR: return "nome della voce non utilizzabile";
    case UNZ_BADZIPFILE: return "archivio zip danneggiato o non valido";
    case UNZ_INTERNALERROR: return "errore interno della lettura dell'archivio";
    case UNZ_CRCERROR: return "contenuto danneggiato (controllo CRC non superato)";
    case Z_DATA_ERROR: return "dati compressi danneggiati";
    case Z_MEM_ERROR: return "memoria insufficiente";
    case Z_STREAM_ERROR: return "flusso compresso non valido";
    case kTooLarge: return "file troppo grande (oltre " + std::to_string(ZipUnpack::kMaxEntry >> 20) + " MB)";
    case kPackageFull:
      return "archivio troppo grande una volta estratto (oltre " + std::to_string(ZipUnpack::kMaxTotal >> 20) + " MB)";
    case kBeyondDeclared: return "archivio zip danneggiato (contenuto pi\xF9 grande della dimensione dichiarata)";
    case kStopped: return "estrazione interrotta dall'utente";
    default: return "errore dell'archivio zip (" + std::to_string(code) + ")";
  }
}

std::string ZipUnpack::freeName(Runtime& rt, const std::string& folder, const std::string& name) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  return einvoice::FileNames::numbered(name, [&](const std::string& n) { return fs.exists(folder + n); });
}

UnpackReport ZipUnpack::unpack(Runtime& rt, const std::string& zipPath, const std::string& folder,
                              const std::function<bool()>& stop) {
  UnpackReport report;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  files::BoundedRead read = files::readBounded(fs, zipPath, kMaxPackage);
  if (read.tooLarge()) {
    report.openProblem = "archivio troppo grande (oltre " + std::to_string(kMaxPackage >> 20) + " MB)";
    return report;
  }
  PackageBytes package;
  if (read.ok()) package.bytes = std::move(*read.bytes);
  ZipHandle zip = read.ok() ? openInMemory(package) : ZipHandle();
  if (!zip) {
    report.openProblem = "il file non esiste o non \xE8 un archivio zip";
    return report;
  }
  // Into memory, the entries' raw streams are kept for the register's memos.
  DeflatedCopies* copies = files::FileSystem::isMemoryPath(folder) ? &rt.service<DeflatedCopies>() : nullptr;
  if (copies) copies->clear();
  uint64_t total = 0;
  EntryReader reader;
  int code = unzGoToFirstFile(zip.get());
  while (code == UNZ_OK) {
    Entry e;
    int entryCode = UNZ_OK;
    if (!currentEntry(zip.get(), e, entryCode)) {
      report.openProblem = zipErrorText(entryCode);
      return report;
    }
    const bool isFolder = !e.name.empty() && (e.name.back() == '/' || e.name.back() == '\\');
    if (!isFolder) {
      const std::string base = einvoice::FileNames::baseName(e.name);
      const std::string target = base.empty() ? std::string() : freeName(rt, folder, base);
      DeflatedCopy copy;
      entryCode = stop && stop() ? kStopped
                  : base.empty() ? UNZ_PARAMERROR
                                 : copyEntry(rt, zip.get(), e, folder + target, total, reader, copies ? &copy : nullptr);
      if (entryCode == kPackageFull || entryCode == kStopped) {
        // The whole package is refused: nothing it wrote stays.
        for (const std::string& n : report.written) (void)fs.eraseIfPresent(folder + n, ec);
        report.written.clear();
        if (copies) copies->clear();
        report.stopped = entryCode == kStopped;
        report.openProblem = zipErrorText(entryCode);
        return report;
      }
      if (entryCode == UNZ_OK) {
        if (copies && !copy.raw.empty()) copies->keep(folder + target, std::move(copy));
        report.written.push_back(target);
      } else {
        report.refused.push_back(refusal(entryCode, e.name));
        report.refusals.push_back({e.name, zipErrorText(entryCode)});
      }
    }
    code = unzGoToNextFile(zip.get());
  }
  if (code != UNZ_END_OF_LIST_OF_FILE) {
    report.openProblem = zipErrorText(code);
    return report;
  }
  report.opened = true;
  return report;
}

std::function<bool()> escapePoll(Runtime& rt) {
  return [&rt, last = int64_t(-1)]() mutable {
    Console& con = rt.service<Console>();
    const int64_t now = con.clock().nowMs();
    if (last >= 0 && now - last < 100) return false;
    last = now;
    const std::optional<KeyEvent> next = con.nextKey();
    if (!next || next->isMouse() || next->code != key::kEsc) return false;
    con.inkey(0);
    return true;
  };
}

std::string ZipUnpack::summary(const UnpackReport& r) {
  std::string out;
  if (r.stopped) out += "Estrazione del pacchetto interrotta dall'utente:\nnessun file estratto.\n";
  else if (!r.opened) out += "Impossibile aprire il file compresso.\nErrore: " + r.openProblem + "\n";
  if (!r.refusals.empty()) {
    out += "File del pacchetto non estratti: " + std::to_string(r.refusals.size()) + "\n";
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> names;
    for (const UnpackReport::Refusal& f : r.refusals) {
      if (!names.count(f.reason)) order.push_back(f.reason);
      names[f.reason].push_back(f.name);
    }
    for (const std::string& reason : order) {
      const std::vector<std::string>& n = names[reason];
      out += "  " + reason + ": " + std::to_string(n.size()) + "\n";
      for (size_t i = 0; i < n.size() && i < kNamed; ++i) out += "    " + n[i] + "\n";
      if (n.size() > kNamed) out += "    ... e altri " + std::to_string(n.size() - kNamed) + "\n";
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool extractPackage(Runtime& rt, const std::string& zipPath, const std::string& folder) {
  forms::WaitWindow wait(rt, "\xA7\xA7" "Attendere prego....\xA7\xA7" "Recupero archivi compressi in corso\xA7\xA7(Esc per interrompere)\xA7");
  files::FileSystem& fs = rt.service<files::FileSystem>();
  if (files::FileSystem::isMemoryPath(folder)) {
    fs.eraseMatching(folder, "*.xml");
    fs.eraseMatching(folder, "*.p7m");
  }
  UnpackReport r = ZipUnpack::unpack(rt, zipPath, folder, escapePoll(rt));
  wait.close();
  if (const std::string text = ZipUnpack::summary(r); !text.empty()) forms::msgStop(rt, text, "ERRORE");
  return r.opened;
}

}  // namespace kob::felimport
