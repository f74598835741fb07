// The storage rule of the register's documents: a memo holds the file's bytes
// compressed as a zlib stream (zlib format, default level), which always
// begins with the byte 0x78 ("x"); plain text survives only from archives
// written before compression and is told apart by that first byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kob::einvoice {

class StoredMemo {
 public:
  static constexpr size_t kMaxExpanded = 64u * 1024u * 1024u;

  static std::string compress(std::string_view bytes);
  // Nothing when the stream is damaged or expands beyond kMaxExpanded.
  static std::optional<std::string> expand(std::string_view stored);
  static bool compressed(std::string_view stored) { return !stored.empty() && stored.front() == 'x'; }
};

}  // namespace kob::einvoice
