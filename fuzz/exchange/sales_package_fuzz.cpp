// Fuzzes the package of issued e-invoices as the import reads it: any zip
// unpacks into the in-memory folder or is refused, and the analysis of what
// came out lists, refuses or leaves out every file without a fault; a stop
// asked at once examines nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "books/felimport/file_selection.h"
#include "books/felimport/sales_import.h"
#include "books/felimport/sales_summary.h"
#include "books/felimport/zip_unpack.h"
#include "platform/files/filesystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  static const std::string path = "/tmp/kob_fuzz_sales_" + std::to_string(::getpid()) + ".zip";
  Runtime rt;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  if (!fs.writeAll(path, std::string_view(reinterpret_cast<const char*>(data), size), ec)) std::abort();
  const felimport::UnpackReport u = felimport::ZipUnpack::unpack(rt, path, "mem:");
  if (u.refused.size() != u.refusals.size()) std::abort();
  (void)felimport::ZipUnpack::summary(u);
  // A few files are enough for each run to stay quick.
  std::vector<std::string> files = felimport::FileSelection::invoiceFiles(rt, "mem:");
  if (files.size() > 4) files.resize(4);
  felimport::SalesImport importer(rt, {"mem:", "mem:acquisite/", "80213330584", "", 2026});
  const felimport::SalesAnalysis a = importer.analyse(files);
  if (a.stopped || a.examined != files.size() || a.refused.size() > files.size() || !a.attached.empty()) std::abort();
  for (const felimport::SalesRefusal& r : a.refused)
    if (r.fileName.empty() || r.reason.empty()) std::abort();
  if (felimport::SalesSummary::text({&a, nullptr, files.size(), ""}).empty()) std::abort();
  const felimport::SalesAnalysis none = importer.analyse(files, [] { return true; });
  if (none.examined != 0 || !none.entries.empty() || (!files.empty() && !none.stopped)) std::abort();
  return 0;
}
