// The mapping of a table file's first page, and the stamps of shared writes.
#include "platform/dbf/header_view.h"

#include <unistd.h>

#include <chrono>
#include <random>

namespace kob::dbf {

HeaderView::HeaderView(files::File& file, bool map) : file_(file) {
  if (!map || file.isMemory()) return;
  const long page = ::sysconf(_SC_PAGESIZE);
  map_ = std::make_unique<files::SharedView>(file, page > 0 ? static_cast<size_t>(page) : 4096);
}

HeaderView::~HeaderView() = default;

bool HeaderView::read(unsigned char* out, std::error_code& ec) {
  if (mapped()) {
    // The header is never shorter than its first field's descriptor, and a
    // shared table's file never shrinks: these bytes are in the file.
    const volatile unsigned char* bytes = map_->bytes();
    for (size_t i = 0; i < kBytes; ++i) out[i] = bytes[i];
    return true;
  }
  return file_.readAt(0, out, kBytes, ec) == kBytes;
}

uint64_t HeaderView::stampOf(const unsigned char* head) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | head[kStampOffset + static_cast<size_t>(i)];
  return v;
}

uint64_t HeaderView::freshStamp() {
  static std::mt19937_64 numbers(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                 (static_cast<uint64_t>(::getpid()) << 32) ^ std::random_device{}());
  uint64_t v = 0;
  while (v == 0) v = numbers();
  return v;
}

}  // namespace kob::dbf
