// ZipUnpack (ESTRAIDAZIPSDI): every entry of a zip package of received
// invoices written into one folder (on disk or "mem:"), each under the base
// name of the entry (no "/", "\" or ".." survives, sub-folders of the package
// are flattened); a name already present gets "_1", "_2", ... before its
// first dot, the first free number ("A.xml.p7m" -> "A_1.xml.p7m"). Folder
// entries are passed over. An entry larger than kMaxEntry bytes, damaged or
// without a usable name is refused with its reason in Italian and the next
// entry follows; an entry that inflates beyond the size the package declares
// for it is refused as soon as it does, its partial file erased. The
// package as a whole is bounded: a zip file above
// kMaxPackage bytes is not opened, and once its entries together would
// expand beyond kMaxTotal bytes the package is refused and what it had
// written is erased. The package is read into memory once, whole, and its
// entries through minizip from there, one at a time, a piece at a time,
// straight into their file; nothing is ever written outside the folder.
// Into "mem:", each deflated entry's raw stream is kept beside its file for
// the register's memo (deflated_copies.h), those of the package before
// dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::felimport {

struct UnpackReport {
  struct Refusal {
    std::string name, reason;
  };
  bool opened = false;              // the entry list was read to its end
  bool stopped = false;             // the user stopped it (nothing it wrote stays)
  std::string openProblem;          // why the package could not be read
  std::vector<std::string> written;  // the names written, in package order
  std::vector<std::string> refused;  // "Errore: <reason>\nImpossibile estrarre il file <name>"
  std::vector<Refusal> refusals;     // the same, as entry name and reason
};

class ZipUnpack {
 public:
  static constexpr size_t kMaxEntry = 64u * 1024u * 1024u;
  static constexpr uint64_t kMaxPackage = 64u * 1024u * 1024u;
  static constexpr uint64_t kMaxTotal = 64u * 1024u * 1024u;

  // How many refused entries the closing box names.
  static constexpr size_t kNamed = 3;

  // `zipPath` is a disk file; `folder` ends with "/" (or is "mem:"). `stop`
  // is asked before each entry: true ends the unpacking and erases what it
  // wrote.
  static UnpackReport unpack(Runtime& rt, const std::string& zipPath, const std::string& folder,
                             const std::function<bool()>& stop = {});
  // The closing box's text: why the package could not be read, the refused
  // entries counted by reason with the first few named; "" when all went well.
  static std::string summary(const UnpackReport& r);
  // The first name of the folder free for `name`: name, stem_1.ext, ...
  // (numbered before the first dot).
  static std::string freeName(Runtime& rt, const std::string& folder, const std::string& name);
};

// ESTRAIDAZIPSDI(cZip, cFolder): unpack() with its wait message (Esc stops
// it) and one closing box for every refused entry (summary()); "mem:" loses
// its invoice files first.
bool extractPackage(Runtime& rt, const std::string& zipPath, const std::string& folder);

// Whether the user pressed Esc, for the long runs of the imports: the
// keyboard is looked at when the call before was at least 100 ms ago (a
// first call looks at once); an Esc found is taken, other keys stay.
std::function<bool()> escapePoll(Runtime& rt);

// A minizip or zlib status in Italian words.
std::string zipErrorText(int code);

}  // namespace kob::felimport
