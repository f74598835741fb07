// The storage rule of the register's documents: a memo holds the file's bytes
// compressed as a zlib stream (zlib format, 32 KB window, fastest level: a
// register takes thousands of files in one import), which always begins with
// the byte 0x78 ("x"); memos written at another level read back the same.
// Plain text survives only from archives written before compression and is
// told apart by that first byte.
//
// MemoPacker compresses many memos one after the other through one zlib
// stream, its tables made once rather than once per memo; each memo comes
// out byte for byte as StoredMemo::compress gives it.
//
// StoredMemo::wrapDeflate makes the memo of bytes that are already a raw
// deflate stream (a zip entry's data): the zlib header, that stream as it
// stands and the Adler-32 of the bytes it inflates to; it reads back as any
// other memo, with nothing compressed again.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kob::einvoice {

class StoredMemo {
 public:
  static constexpr size_t kMaxExpanded = 64u * 1024u * 1024u;

  // "" when zlib fails (no memory).
  static std::string compress(std::string_view bytes);
  // The memo of `bytes` from `raw`, the whole raw deflate stream (no more)
  // that inflates to them, made at zip `level` (1 to 9; it only names the
  // level in the header).
  static std::string wrapDeflate(std::string_view raw, std::string_view bytes, int level);
  // Nothing when the stream is damaged or expands beyond kMaxExpanded.
  static std::optional<std::string> expand(std::string_view stored);
  static bool compressed(std::string_view stored) { return !stored.empty() && stored.front() == 'x'; }
};

class MemoPacker {
 public:
  MemoPacker();
  ~MemoPacker();
  MemoPacker(const MemoPacker&) = delete;
  MemoPacker& operator=(const MemoPacker&) = delete;

  // The memo of `bytes`; "" when zlib fails (no memory).
  std::string pack(std::string_view bytes);

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
};

}  // namespace kob::einvoice
