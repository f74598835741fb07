// Zip archives read in memory, every file entry kept.
#include "books/vat/zip_entries.h"

#include "platform/files/memory_zip.h"

namespace kob::vat {

ZipRead ZipEntries::read(std::string_view archive) {
  ZipRead r;
  files::MemoryZip zip(archive);
  if (!zip.opened()) {
    r.problem = "Il file scelto non \xE8 un file compresso leggibile.";
    return r;
  }
  // The total counts the inflated bytes of the entries kept so far, against kMaxTotal.
  size_t total = 0;
  r.opened = zip.forEach([&](const files::ZipEntryInfo& info) {
    if (!info.readable) {
      // An unreadable entry is recorded as "?" and the walk goes on.
      r.damaged.emplace_back("?");
      return true;
    }
    const std::string& name = info.name;
    // A name ending in '/' or '\' is a folder and is skipped.
    if (name.empty() || name.back() == '/' || name.back() == '\\') return true;
    // Checks the declared size before inflating. Returning false stops forEach.
    if (info.size > kMaxEntry || total + info.size > kMaxTotal) {
      r.problem = "Il file compresso contiene file di dimensione eccessiva (" + name + ").";
      return false;
    }
    ZipEntry e{name, {}};
    // Inflation is capped at kMaxEntry. A failure marks the entry damaged and the walk continues.
    if (!zip.inflate(kMaxEntry, e.bytes)) {
      r.damaged.push_back(name);
      return true;
    }
    total += e.bytes.size();
    r.entries.push_back(std::move(e));
    return true;
  });
  // A size refusal throws away the entries already read and reports the archive as not opened.
  if (!r.problem.empty()) {
    r.opened = false;
    r.entries.clear();
    return r;
  }
  // If forEach fails without a size problem, the archive is reported damaged.
  if (!r.opened) r.problem = "Il file compresso \xE8 danneggiato.";
  return r;
}

}  // namespace kob::vat
