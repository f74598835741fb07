// The raw deflate streams of the entries unpacked into memory.
#include "books/felimport/deflated_copies.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "books/einvoice/stored_memo.h"

namespace kob::felimport {
namespace {

uint32_t crcOf(std::string_view bytes) {
  // Starts from zlib's initial CRC and feeds the bytes in chunks no larger than uInt can count, so
  // views longer than uInt's maximum are summed whole.
  uLong sum = crc32(0L, nullptr, 0);
  for (size_t at = 0; at < bytes.size();) {
    const uInt n = static_cast<uInt>(std::min<size_t>(bytes.size() - at, std::numeric_limits<uInt>::max()));
    sum = crc32(sum, reinterpret_cast<const Bytef*>(bytes.data() + at), n);
    at += n;
  }
  return static_cast<uint32_t>(sum);
}

}  // namespace

std::optional<std::string> DeflatedCopies::memo(const std::string& path, std::string_view bytes) const {
  const auto it = copies_.find(path);
  // A copy whose size or CRC differs from the bytes is not served but stays kept.
  if (it == copies_.end() || it->second.size != bytes.size() || it->second.crc != crcOf(bytes)) return std::nullopt;
  return einvoice::StoredMemo::wrapDeflate(it->second.raw, bytes, it->second.level);
}

}  // namespace kob::felimport
