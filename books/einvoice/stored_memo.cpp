// zlib streams of the register's memos.
#include "books/einvoice/stored_memo.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace kob::einvoice {

// The deflate stream of a packer, set up on its first memo.
struct MemoPacker::Stream {
  // Zero-initialised, so zalloc, zfree and opaque start null and zlib uses its own allocator;
  // ready is set only when deflateInit2 succeeds, so the destructor calls deflateEnd only on a
  // stream that was set up.
  z_stream z{};
  bool ready = false;
  ~Stream() {
    if (ready) deflateEnd(&z);
  }
};

MemoPacker::MemoPacker() : stream_(std::make_unique<Stream>()) {}
MemoPacker::~MemoPacker() = default;

std::string MemoPacker::pack(std::string_view bytes) {
  z_stream& z = stream_->z;
  // The first memo sets the stream up and each later one resets it: the tables are kept, but every
  // memo is a complete zlib stream of its own, so it matches what compress gives.
  if (!stream_->ready)
    stream_->ready = deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  else if (deflateReset(&z) != Z_OK)
    return std::string();
  if (!stream_->ready) return std::string();
  // deflateBound is the worst case for the whole input compressed in one go, so the buffer cannot
  // run out before Z_FINISH ends the stream.
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
  // avail_in and avail_out are uInt, so inputs beyond their range are fed in slices.
  constexpr size_t kMostAtOnce = std::numeric_limits<uInt>::max();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  size_t inLeft = bytes.size(), outLeft = out.size();
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.avail_in = static_cast<uInt>(std::min(inLeft, kMostAtOnce));
    z.avail_out = static_cast<uInt>(std::min(outLeft, kMostAtOnce));
    const uInt inGiven = z.avail_in, outGiven = z.avail_out;
    // Z_FINISH is asked for only once the last slice of input has been given.
    rc = deflate(&z, inLeft > inGiven ? Z_NO_FLUSH : Z_FINISH);
    inLeft -= inGiven - z.avail_in;
    outLeft -= outGiven - z.avail_out;
  }
  if (rc != Z_STREAM_END) return std::string();
  // The unused tail is cut: a bound of 1030 with 700 bytes left gives a 330-byte memo.
  out.resize(out.size() - outLeft);
  return out;
}

std::string StoredMemo::compress(std::string_view bytes) { return MemoPacker().pack(bytes); }

std::string StoredMemo::wrapDeflate(std::string_view raw, std::string_view bytes, int level) {
  // The second byte of the header: the level's class in its two top bits,
  // and the check bits that make the first two bytes a multiple of 31.
  const char flags = level <= 1 ? '\x01' : level <= 5 ? '\x5E' : level <= 6 ? '\x9C' : '\xDA';
  uLong sum = adler32(0L, nullptr, 0);
  for (size_t at = 0; at < bytes.size();) {
    const uInt n = static_cast<uInt>(std::min<size_t>(bytes.size() - at, std::numeric_limits<uInt>::max()));
    sum = adler32(sum, reinterpret_cast<const Bytef*>(bytes.data() + at), n);
    at += n;
  }
  std::string out;
  out.reserve(raw.size() + 6);
  // Example: level 6 gives 0x78 0x9C, and 0x789C = 30876 = 31 × 996.
  out += '\x78';
  out += flags;
  out.append(raw);
  // The Adler-32 trailer is written most significant byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((sum >> shift) & 0xFF);
  return out;
}

std::optional<std::string> StoredMemo::expand(std::string_view stored) {
  z_stream z{};
  // inflateInit expects the zlib header and checks the Adler-32 trailer, so a plain-text memo
  // fails here.
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
  z.avail_in = static_cast<uInt>(stored.size());
  std::string out;
  char buffer[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    // The cap is checked after each 16 KB chunk, so at most one chunk beyond it is read before
    // everything is dropped.
    if (out.size() > kMaxExpanded) rc = Z_MEM_ERROR;
    // Input used up, room left over and no end of stream means the stream is cut short; the loop
    // stops instead of asking again.
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) rc = Z_BUF_ERROR;
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace kob::einvoice
