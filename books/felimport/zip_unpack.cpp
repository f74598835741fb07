// The unpacking of zip packages of received invoices through minizip.
#include "books/felimport/zip_unpack.h"

#include <unzip.h>

#include <memory>
#include <vector>

#include "books/einvoice/file_names.h"
#include "books/einvoice/work_folders.h"
#include "platform/files/filesystem.h"
#include "vorlan/forms/message/message.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::felimport {
namespace {

struct ZipCloser {
  void operator()(void* z) const { unzClose(z); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

constexpr int kTooLarge = -1000;     // an entry above kMaxEntry
constexpr int kPackageFull = -1001;  // the package expands beyond kMaxTotal

struct Entry {
  std::string name;
  uint64_t size = 0;
};

bool currentEntry(unzFile zip, Entry& e, int& code) {
  unz_file_info64 info{};
  char name[1024] = {0};
  code = unzGetCurrentFileInfo64(zip, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0);
  if (code != UNZ_OK) return false;
  e.name = name;
  e.size = info.uncompressed_size;
  return true;
}

// The current entry written into `target` a piece at a time through `buf`
// (one buffer serves the whole package); `total` counts the bytes the
// package has expanded to. UNZ_OK, or why it failed (the partial file is
// then erased).
int copyEntry(Runtime& rt, unzFile zip, const Entry& e, const std::string& target, uint64_t& total,
              std::vector<char>& buf) {
  if (e.size > ZipUnpack::kMaxEntry) return kTooLarge;
  if (total + e.size > ZipUnpack::kMaxTotal) return kPackageFull;
  int code = unzOpenCurrentFile(zip);
  if (code != UNZ_OK) return code;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  files::File out = fs.open(target, files::kWrite | files::kCreate | files::kTruncate, ec);
  if (!out.isOpen()) code = UNZ_ERRNO;
  // The room of the whole entry taken at once: the file does not grow piece by piece.
  else if (e.size > 0 && !out.truncate(e.size, ec)) code = UNZ_ERRNO;
  uint64_t written = 0;
  while (code == UNZ_OK) {
    const int n = unzReadCurrentFile(zip, buf.data(), static_cast<unsigned>(buf.size()));
    if (n <= 0) {
      code = n;
      break;
    }
    written += static_cast<uint64_t>(n);
    if (written > ZipUnpack::kMaxEntry) code = kTooLarge;
    else if (total + written > ZipUnpack::kMaxTotal) code = kPackageFull;
    else if (out.writeAt(written - static_cast<uint64_t>(n), buf.data(), static_cast<size_t>(n), ec) != static_cast<size_t>(n))
      code = UNZ_ERRNO;
  }
  const int closed = unzCloseCurrentFile(zip);  // checks the CRC
  if (code == UNZ_OK) code = closed;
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
    default: return "errore dell'archivio zip (" + std::to_string(code) + ")";
  }
}

std::string ZipUnpack::freeName(Runtime& rt, const std::string& folder, const std::string& name) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  return einvoice::FileNames::numbered(name, [&](const std::string& n) { return fs.exists(folder + n); });
}

UnpackReport ZipUnpack::unpack(Runtime& rt, const std::string& zipPath, const std::string& folder) {
  UnpackReport report;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  files::File package = fs.open(zipPath, files::kRead, ec);
  const uint64_t packageSize = package.isOpen() ? package.size(ec) : 0;
  if (!ec && packageSize > kMaxPackage) {
    report.openProblem = "archivio troppo grande (oltre " + std::to_string(kMaxPackage >> 20) + " MB)";
    return report;
  }
  ZipHandle zip(unzOpen64(zipPath.c_str()));
  if (!zip) {
    report.openProblem = "il file non esiste o non \xE8 un archivio zip";
    return report;
  }
  uint64_t total = 0;
  std::vector<char> buf(65536);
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
      entryCode = base.empty() ? UNZ_PARAMERROR : copyEntry(rt, zip.get(), e, folder + target, total, buf);
      if (entryCode == kPackageFull) {
        // The whole package is refused: nothing it wrote stays.
        for (const std::string& n : report.written) (void)fs.eraseIfPresent(folder + n, ec);
        report.written.clear();
        report.openProblem = zipErrorText(kPackageFull);
        return report;
      }
      if (entryCode == UNZ_OK)
        report.written.push_back(target);
      else
        report.refused.push_back(refusal(entryCode, e.name));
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

bool extractPackage(Runtime& rt, const std::string& zipPath, const std::string& folder) {
  Ref<forms::Window> wait = forms::showMessage(rt, "\xA7\xA7" "Attendere prego....\xA7\xA7" "Recupero archivi compressi in corso\xA7\xA7");
  files::FileSystem& fs = rt.service<files::FileSystem>();
  if (files::FileSystem::isMemoryPath(folder)) {
    fs.eraseMatching(folder, "*.xml");
    fs.eraseMatching(folder, "*.p7m");
  }
  UnpackReport r = ZipUnpack::unpack(rt, zipPath, folder);
  if (wait) wait->close(rt);
  for (const std::string& why : r.refused) forms::msgStop(rt, why, "ERRORE");
  if (!r.opened) forms::msgStop(rt, "Impossibile aprire il file compresso.\nErrore: " + r.openProblem, "ERRORE");
  return r.opened;
}

}  // namespace kob::felimport
