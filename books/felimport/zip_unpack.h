// ZipUnpack (ESTRAIDAZIPSDI): every entry of a zip package of received
// invoices written into one folder (on disk or "mem:"), each under the base
// name of the entry (no "/", "\" or ".." survives, sub-folders of the package
// are flattened); a name already present gets "_1", "_2", ... before its
// first dot, the first free number ("A.xml.p7m" -> "A_1.xml.p7m"). Folder
// entries are passed over. An entry larger than kMaxEntry bytes, damaged or
// without a usable name is refused with its reason in Italian and the next
// entry follows. The package as a whole is bounded: a zip file above
// kMaxPackage bytes is not opened, and once its entries together would
// expand beyond kMaxTotal bytes the package is refused and what it had
// written is erased. Entries are read one at a time, a piece at a time,
// straight into their file. The package is read through minizip; nothing
// is ever written outside the folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::felimport {

struct UnpackReport {
  bool opened = false;              // the entry list was read to its end
  std::string openProblem;          // why the package could not be read
  std::vector<std::string> written;  // the names written, in package order
  std::vector<std::string> refused;  // "Errore: <reason>\nImpossibile estrarre il file <name>"
};

class ZipUnpack {
 public:
  static constexpr size_t kMaxEntry = 64u * 1024u * 1024u;
  static constexpr uint64_t kMaxPackage = 64u * 1024u * 1024u;
  static constexpr uint64_t kMaxTotal = 64u * 1024u * 1024u;

  // `zipPath` is a disk file; `folder` ends with "/" (or is "mem:").
  static UnpackReport unpack(Runtime& rt, const std::string& zipPath, const std::string& folder);
  // The first name of the folder free for `name`: name, stem_1.ext, ...
  // (numbered before the first dot).
  static std::string freeName(Runtime& rt, const std::string& folder, const std::string& name);
};

// ESTRAIDAZIPSDI(cZip, cFolder): unpack() with its wait message and the
// messages of the refused entries; "mem:" loses its invoice files first.
bool extractPackage(Runtime& rt, const std::string& zipPath, const std::string& folder);

// A minizip or zlib status in Italian words.
std::string zipErrorText(int code);

}  // namespace kob::felimport
