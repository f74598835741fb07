// The unpacking of zip packages of received invoices through minizip.
#include "books/felimport/zip_unpack.h"

#include <unzip.h>

#include <memory>
#include <optional>

#include "books/einvoice/file_names.h"
#include "books/einvoice/work_folders.h"
#include "platform/files/filesystem.h"
#include "vorlan/forms/message.h"
#include "vorlan/forms/msgbox.h"

namespace kob::felimport {
namespace {

struct ZipCloser {
  void operator()(void* z) const { unzClose(z); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

std::string zipError(int code) { return "codice " + std::to_string(code); }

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

// The bytes of the current entry; nothing with `code` set when unreadable.
std::optional<std::string> readEntry(unzFile zip, uint64_t declared, int& code) {
  if (declared > ZipUnpack::kMaxEntry) {
    code = UNZ_BADZIPFILE;
    return std::nullopt;
  }
  code = unzOpenCurrentFile(zip);
  if (code != UNZ_OK) return std::nullopt;
  std::string bytes;
  char buf[65536];
  for (;;) {
    const int n = unzReadCurrentFile(zip, buf, sizeof(buf));
    if (n < 0) {
      code = n;
      break;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > ZipUnpack::kMaxEntry) {
      code = UNZ_BADZIPFILE;
      break;
    }
  }
  const int closed = unzCloseCurrentFile(zip);  // checks the CRC
  if (code == UNZ_OK) code = closed;
  if (code != UNZ_OK) return std::nullopt;
  return bytes;
}

std::string refusal(int code, const std::string& name) {
  return "Errore " + std::to_string(code) + "\nImpossibile estrarre il file " + name;
}

}  // namespace

std::string ZipUnpack::freeName(Runtime& rt, const std::string& folder, const std::string& name) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  return einvoice::FileNames::numbered(name, [&](const std::string& n) { return fs.exists(folder + n); });
}

UnpackReport ZipUnpack::unpack(Runtime& rt, const std::string& zipPath, const std::string& folder) {
  UnpackReport report;
  ZipHandle zip(unzOpen64(zipPath.c_str()));
  if (!zip) {
    report.openProblem = "il file non esiste o non \xE8 un archivio zip";
    return report;
  }
  files::FileSystem& fs = rt.service<files::FileSystem>();
  int code = unzGoToFirstFile(zip.get());
  while (code == UNZ_OK) {
    Entry e;
    int entryCode = UNZ_OK;
    if (!currentEntry(zip.get(), e, entryCode)) {
      report.openProblem = zipError(entryCode);
      return report;
    }
    const bool isFolder = !e.name.empty() && (e.name.back() == '/' || e.name.back() == '\\');
    if (!isFolder) {
      const std::string base = einvoice::FileNames::baseName(e.name);
      std::optional<std::string> bytes;
      if (!base.empty()) bytes = readEntry(zip.get(), e.size, entryCode);
      if (base.empty()) entryCode = UNZ_PARAMERROR;
      if (bytes) {
        const std::string target = freeName(rt, folder, base);
        std::error_code ec;
        if (fs.writeAll(folder + target, *bytes, ec))
          report.written.push_back(target);
        else
          report.refused.push_back(refusal(ec.value(), e.name));
      } else {
        report.refused.push_back(refusal(entryCode, e.name));
      }
    }
    code = unzGoToNextFile(zip.get());
  }
  if (code != UNZ_END_OF_LIST_OF_FILE) {
    report.openProblem = zipError(code);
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
