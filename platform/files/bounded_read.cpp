// Reading a file from outside within a limit: the size is checked first, then
// the bytes are read into a buffer that grows only up to the limit and one
// byte; a file found longer than the limit while reading is refused as well.
#include "platform/files/bounded_read.h"

#include <algorithm>
#include <cerrno>

namespace kob::files {
namespace {

constexpr uint64_t kKb = 1024, kMb = 1024 * 1024;
// The first buffer of a file whose size says nothing (0 for a file that grows).
constexpr uint64_t kFirstBuffer = 4 * kKb;

std::string nameOf(std::string_view path) {
  const size_t cut = path.find_last_of("/\\:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

BoundedRead refused(std::string_view path, std::error_code ec, uint64_t limit) {
  BoundedRead r;
  r.error = ec;
  r.reason = ec.value() == EFBIG
                 ? "Il file " + nameOf(path) + " supera il limite di " + limitText(limit) + ": non viene letto."
                 : "Impossibile leggere il file " + nameOf(path) + ": " + italianMessage(ec) + ".";
  return r;
}

// Reads from the start until the end of the file or one byte past `limit`.
bool readWithin(File& f, uint64_t sizeSeen, uint64_t limit, std::string& data, std::error_code& ec) {
  const uint64_t most = limit + 1;  // limit < UINT64_MAX: checked by the caller
  data.resize(static_cast<size_t>(std::min(most, std::max(sizeSeen + 1, std::min(most, kFirstBuffer)))));
  size_t done = 0;
  while (true) {
    done += f.readAt(done, data.data() + done, data.size() - done, ec);
    if (ec) return false;
    if (done < data.size() || data.size() == most) break;
    data.resize(static_cast<size_t>(std::min(most, static_cast<uint64_t>(data.size()) * 2)));
  }
  data.resize(done);
  if (done > limit) ec = std::error_code(EFBIG, std::generic_category());
  return !ec;
}

}  // namespace

std::string limitText(uint64_t limit) {
  if (limit >= kMb && limit % kMb == 0) return std::to_string(limit / kMb) + " MB";
  if (limit >= kKb && limit % kKb == 0) return std::to_string(limit / kKb) + " KB";
  return std::to_string(limit) + " byte";
}

BoundedRead readBounded(FileSystem& fs, std::string_view path, uint64_t limit) {
  limit = std::min<uint64_t>(limit, SIZE_MAX / 2);
  std::error_code ec;
  File f = fs.open(path, kRead, ec);
  if (ec) return refused(path, ec, limit);
  const uint64_t size = f.size(ec);
  if (ec) return refused(path, ec, limit);
  if (size > limit) return refused(path, std::error_code(EFBIG, std::generic_category()), limit);
  BoundedRead r;
  std::string data;
  if (!readWithin(f, size, limit, data, ec)) return refused(path, ec, limit);
  r.bytes = std::move(data);
  return r;
}

}  // namespace kob::files
