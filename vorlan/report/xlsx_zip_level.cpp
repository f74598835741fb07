// FastZipScope, and minizip's entry that opens a part of a zip, passed on to
// minizip with the fast level inside a scope.
#include "vorlan/report/xlsx_zip_level.h"

#include <dlfcn.h>
#include <zip.h>

namespace kob::report {
namespace {

// Scopes open on this thread.
thread_local int openScopes = 0;

using OpenPart = decltype(&::zipOpenNewFileInZip4_64);

// Minizip's own entry: the next definition after this program's.
OpenPart minizipOpenPart() {
  static const auto entry = reinterpret_cast<OpenPart>(::dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
  return entry;
}

}  // namespace

FastZipScope::FastZipScope() { ++openScopes; }
FastZipScope::~FastZipScope() { --openScopes; }

}  // namespace kob::report

// Minizip's entry as the program sees it: every call, the workbooks'
// library's too, comes here and goes on to minizip's own, unchanged outside
// a scope.
extern "C" int zipOpenNewFileInZip4_64(zipFile file, const char* filename, const zip_fileinfo* zipfi,
                                       const void* extrafieldLocal, uInt sizeExtrafieldLocal,
                                       const void* extrafieldGlobal, uInt sizeExtrafieldGlobal, const char* comment,
                                       int method, int level, int raw, int windowBits, int memLevel, int strategy,
                                       const char* password, uLong crcForCrypting, uLong versionMadeBy,
                                       uLong flagBase, int zip64) {
  const kob::report::OpenPart open = kob::report::minizipOpenPart();
  if (!open) return ZIP_INTERNALERROR;
  if (kob::report::openScopes > 0 && method == Z_DEFLATED) level = kob::report::kFastZipLevel;
  return open(file, filename, zipfi, extrafieldLocal, sizeExtrafieldLocal, extrafieldGlobal, sizeExtrafieldGlobal,
              comment, method, level, raw, windowBits, memLevel, strategy, password, crcForCrypting, versionMadeBy,
              flagBase, zip64);
}
