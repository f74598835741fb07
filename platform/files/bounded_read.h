// The one reader of files that come from outside the program: received
// invoices and receipts, metadata and signed files, orders, the files the
// importers read, archives' entries, downloads and service answers. A file is
// read whole only when it holds at most the limit its caller names: the size
// is looked at before reading, and never more than the limit and one byte is
// taken into memory, so a sparse file of any size is refused in constant
// memory, and so is one that grows while it is read. The reason of a refusal
// is in Italian and names the file and the limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files/filesystem.h"

namespace kob::files {

struct BoundedRead {
  std::optional<std::string> bytes;  // the whole file; nothing when refused
  std::error_code error;             // EFBIG when the file is over the limit
  std::string reason;                // for the user, in Italian; empty when read

  bool ok() const { return bytes.has_value(); }
  bool tooLarge() const { return error.value() == EFBIG; }
};

// The whole of `path` when it holds at most `limit` bytes.
[[nodiscard]] BoundedRead readBounded(FileSystem& fs, std::string_view path, uint64_t limit);

// "64 MB", "512 KB" or "100 byte": a limit as the reasons say it.
std::string limitText(uint64_t limit);

}  // namespace kob::files
