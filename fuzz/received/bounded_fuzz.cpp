// Fuzzes the reader of files from outside: any bytes, under any limit the
// first two bytes choose, are given back whole when they fit and refused
// naming the file and the limit when they do not, never cut short.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/bounded_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob::files;
  static FileSystem fs;
  const uint64_t limit = size < 2 ? size : (uint64_t{data[0]} << 8 | data[1]);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  if (!fs.writeAll("mem:ricevute/IT01234567890_00042_RC_001.xml", bytes, ec)) std::abort();
  const BoundedRead r = readBounded(fs, "mem:ricevute/IT01234567890_00042_RC_001.xml", limit);
  if (size <= limit) {
    if (!r.ok() || *r.bytes != bytes || !r.reason.empty()) std::abort();
  } else if (r.ok() || !r.tooLarge() ||
             r.reason != "Il file IT01234567890_00042_RC_001.xml supera il limite di " + limitText(limit) +
                             ": non viene letto.") {
    std::abort();
  }
  return 0;
}
