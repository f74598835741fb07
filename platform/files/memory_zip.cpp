// Zip archives read through minizip's file functions over a buffer.
#include "platform/files/memory_zip.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>

namespace kob::files {
namespace {

// minizip hands back the opaque pointer as the stream; this turns it into the Source again.
template <class S>
S* sourceOf(voidpf stream) {
  return static_cast<S*>(stream);
}

}  // namespace

// Open returns the opaque pointer, so each callback's stream is &source_ and the name "mem" is
// ignored. The bytes are only viewed: their buffer must outlive the object.
MemoryZip::MemoryZip(std::string_view bytes) : source_{bytes, 0} {
  using Source = MemoryZip::Source;
  zlib_filefunc64_def io{};
  io.zopen64_file = [](voidpf opaque, const void*, int) -> voidpf { return opaque; };
  io.zread_file = [](voidpf, voidpf stream, void* buf, uLong size) -> uLong {
    Source* s = sourceOf<Source>(stream);
    // A position at or past the end reads 0 bytes.
    const uint64_t left = s->pos < s->bytes.size() ? s->bytes.size() - s->pos : 0;
    const uLong n = static_cast<uLong>(std::min<uint64_t>(left, size));
    if (n > 0) std::memcpy(buf, s->bytes.data() + s->pos, n);
    s->pos += n;
    return n;
  };
  io.zwrite_file = [](voidpf, voidpf, const void*, uLong) -> uLong { return 0; };
  io.ztell64_file = [](voidpf, voidpf stream) -> ZPOS64_T { return sourceOf<Source>(stream)->pos; };
  // An offset reaching past the end is refused with -1 and the position stays as it was; the
  // offset is unsigned, so no seek goes backwards from its base.
  io.zseek64_file = [](voidpf, voidpf stream, ZPOS64_T offset, int origin) -> long {
    Source* s = sourceOf<Source>(stream);
    const uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? s->pos : origin == ZLIB_FILEFUNC_SEEK_END ? s->bytes.size() : 0;
    if (base + offset > s->bytes.size()) return -1;
    s->pos = base + offset;
    return 0;
  };
  io.zclose_file = [](voidpf, voidpf) -> int { return 0; };
  io.zerror_file = [](voidpf, voidpf) -> int { return 0; };
  io.opaque = &source_;
  zip_ = unzOpen2_64("mem", &io);
}

MemoryZip::~MemoryZip() {
  if (zip_) unzClose(zip_);
}

// Entries whose header cannot be read are still visited, with readable false; the name buffer
// keeps one byte for the terminating zero.
bool MemoryZip::forEach(const std::function<bool(const ZipEntryInfo&)>& visit) {
  if (!zip_) return false;
  int rc = unzGoToFirstFile(zip_);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip_)) {
    unz_file_info64 info{};
    char raw[1024] = {0};
    ZipEntryInfo e;
    e.readable = unzGetCurrentFileInfo64(zip_, &info, raw, sizeof(raw) - 1, nullptr, 0, nullptr, 0) == UNZ_OK;
    if (e.readable) {
      e.name = raw;
      e.size = info.uncompressed_size;
    }
    if (!visit(e)) return true;
  }
  return rc == UNZ_END_OF_LIST_OF_FILE;
}

// Appends without clearing `out`, so bytes already there count against `limit`. With limit 100 and
// a 150-byte entry, one chunk is appended, the size exceeds 100 and the result is false with 150
// bytes in `out`. The close always runs and its result counts too.
bool MemoryZip::inflate(size_t limit, std::string& out) {
  if (!zip_ || unzOpenCurrentFile(zip_) != UNZ_OK) return false;
  char buf[65536];
  int n = 0;
  while ((n = unzReadCurrentFile(zip_, buf, sizeof(buf))) > 0) {
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > limit) {
      n = -1;
      break;
    }
  }
  const int closed = unzCloseCurrentFile(zip_);
  return n == 0 && closed == UNZ_OK;
}

}  // namespace kob::files
