// Fuzzes the unpacking of a zip package into the in-memory folder: any
// bytes unpack or are refused; every name written is a plain name of that
// folder and nothing goes beyond the package's limits.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "books/felimport/zip_unpack.h"
#include "platform/files/filesystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  static const std::string path = "/tmp/kob_fuzz_zip_" + std::to_string(::getpid()) + ".zip";
  Runtime rt;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  if (!fs.writeAll(path, std::string_view(reinterpret_cast<const char*>(data), size), ec)) std::abort();
  felimport::UnpackReport r = felimport::ZipUnpack::unpack(rt, path, "mem:");
  uint64_t total = 0;
  for (const std::string& name : r.written) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
      std::abort();
    for (const files::DirEntry& e : fs.list("mem:", name)) total += e.size;
  }
  if (total > felimport::ZipUnpack::kMaxTotal) std::abort();
  (void)felimport::zipErrorText(static_cast<int>(size % 200) - 150);
  return 0;
}
