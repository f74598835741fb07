// Reading an import's file into numbered lines.
#include "books/importers/import_source.h"

#include "platform/files/bounded_read.h"

namespace kob::importers {

std::string baseName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

SourceFile sourceLines(std::string_view name, std::string_view bytes, ReadMode mode) {
  SourceFile f;
  f.name = baseName(name);
  int number = 0;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(at, end - at);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    at = next;
    ++number;
    if (f.blankLineAt != 0) {
      if (!text.empty()) ++f.linesLeftUnread;
      continue;
    }
    if (text.empty()) {
      if (mode == ReadMode::StopAtBlankLine) f.blankLineAt = number;
      continue;
    }
    f.lines.push_back({number, std::string(text)});
  }
  // Blank lines at the very end leave nothing unread: they end no import.
  if (f.linesLeftUnread == 0) f.blankLineAt = 0;
  return f;
}

Result<SourceFile> readSourceFile(Runtime& rt, const std::string& path, ReadMode mode) {
  Result<SourceFile> r;
  const files::BoundedRead read = files::readBounded(rt.service<files::FileSystem>(), path, kMaxSourceBytes);
  if (!read.ok()) {
    r.failed = true;
    r.title = common::kErrorTitle;
    r.message = read.reason;
    return r;
  }
  r.value = sourceLines(path, *read.bytes, mode);
  return r;
}

}  // namespace kob::importers
