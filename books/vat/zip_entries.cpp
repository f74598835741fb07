// Zip archives read in memory through minizip's file functions over a buffer.
#include "books/vat/zip_entries.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kob::vat {
namespace {

struct Source {
  std::string_view bytes;
  ZPOS64_T pos = 0;
};

voidpf ZCALLBACK openSource(voidpf opaque, const void*, int) { return opaque; }
uLong ZCALLBACK readSource(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<Source*>(stream);
  const ZPOS64_T left = s->pos < s->bytes.size() ? s->bytes.size() - s->pos : 0;
  const uLong n = static_cast<uLong>(std::min<ZPOS64_T>(left, size));
  if (n > 0) std::memcpy(buf, s->bytes.data() + s->pos, n);
  s->pos += n;
  return n;
}
uLong ZCALLBACK writeNothing(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK tellSource(voidpf, voidpf stream) { return static_cast<Source*>(stream)->pos; }
long ZCALLBACK seekSource(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<Source*>(stream);
  const ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_CUR ? s->pos
                        : origin == ZLIB_FILEFUNC_SEEK_END ? s->bytes.size()
                                                           : 0;
  if (base + offset > s->bytes.size()) return -1;
  s->pos = base + offset;
  return 0;
}
int ZCALLBACK closeSource(voidpf, voidpf) { return 0; }
int ZCALLBACK noError(voidpf, voidpf) { return 0; }

struct Closer {
  void operator()(void* z) const { unzClose(z); }
};

// The current entry inflated; false when damaged or above the limit.
bool inflate(unzFile zip, size_t limit, std::string& out) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  char buf[65536];
  int n = 0;
  while ((n = unzReadCurrentFile(zip, buf, sizeof(buf))) > 0) {
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > limit) {
      n = -1;
      break;
    }
  }
  const int closed = unzCloseCurrentFile(zip);
  return n == 0 && closed == UNZ_OK;
}

}  // namespace

ZipRead ZipEntries::read(std::string_view archive) {
  ZipRead r;
  Source source{archive, 0};
  zlib_filefunc64_def io{openSource, readSource, writeNothing, tellSource, seekSource, closeSource, noError, &source};
  std::unique_ptr<void, Closer> zip(unzOpen2_64("mem", &io));
  if (!zip) {
    r.problem = "Il file scelto non \xE8 un file compresso leggibile.";
    return r;
  }
  size_t total = 0;
  int rc = unzGoToFirstFile(zip.get());
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip.get())) {
    unz_file_info64 info{};
    char raw[1024] = {0};
    if (unzGetCurrentFileInfo64(zip.get(), &info, raw, sizeof(raw) - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
      r.damaged.emplace_back("?");
      continue;
    }
    const std::string name = raw;
    if (name.empty() || name.back() == '/' || name.back() == '\\') continue;
    if (info.uncompressed_size > kMaxEntry || total + info.uncompressed_size > kMaxTotal) {
      r.problem = "Il file compresso contiene file di dimensione eccessiva (" + name + ").";
      r.entries.clear();
      return r;
    }
    ZipEntry e{name, {}};
    if (!inflate(zip.get(), kMaxEntry, e.bytes)) {
      r.damaged.push_back(name);
      continue;
    }
    total += e.bytes.size();
    r.entries.push_back(std::move(e));
  }
  r.opened = rc == UNZ_END_OF_LIST_OF_FILE;
  if (!r.opened) r.problem = "Il file compresso \xE8 danneggiato.";
  return r;
}

}  // namespace kob::vat
