// Reading an import's file into numbered lines.
#include "books/importers/import_source.h"

#include "books/importers/source_text.h"
#include "platform/files/bounded_read.h"
#include "platform/files/filesystem.h"

namespace kob::importers {

// Both "/" and "\\" separate folders: "C:\\in/estratto.txt" gives "estratto.txt", and a name
// without either comes back whole.
std::string baseName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

SourceFile sourceLines(std::string_view name, std::string_view bytes, ReadMode mode) {
  SourceFile f;
  f.name = baseName(name);
  // The end-of-file mark of old DOS exports is no line of text.
  if (!bytes.empty() && bytes.back() == '\x1A') bytes.remove_suffix(1);
  const bool utf8 = writtenInUtf8(bytes);
  int number = 0;
  size_t at = 0;
  while (at < bytes.size()) {
    // A line ends at the first CR or LF. CR LF is stepped over as a pair, and a lone CR or LF as
    // one byte: "a\r\nb\rc" gives the lines a, b and c, numbered 1 to 3.
    size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view text = bytes.substr(at, end - at);
    at = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    ++number;
    // Once a blank line has stopped reading, later lines are only counted, and only if they are
    // not empty.
    if (f.blankLineAt != 0) {
      if (!text.empty()) ++f.linesLeftUnread;
      continue;
    }
    // In ToEnd mode an empty line is skipped, but `number` has already advanced, so later lines
    // keep their numbers in the file.
    if (text.empty()) {
      if (mode == ReadMode::StopAtBlankLine) f.blankLineAt = number;
      continue;
    }
    // The line is converted to the tables' code page before the byte check. A non-empty answer
    // from foreignByte is the refusal's reason.
    std::string line = tableText(text, utf8);
    if (std::string problem = foreignByte(line); !problem.empty())
      f.refused.push_back({number, problem});
    else
      f.lines.push_back({number, std::move(line)});
  }
  // Blank lines at the very end leave nothing unread: they end no import.
  if (f.linesLeftUnread == 0) f.blankLineAt = 0;
  return f;
}

Result<SourceFile> readSourceFile(Runtime& rt, const std::string& path, ReadMode mode) {
  Result<SourceFile> r;
  // Reading is bounded by kMaxSourceBytes, and a failed or oversized read is told with the
  // reader's own reason.
  const files::BoundedRead read = files::readBounded(rt.service<files::FileSystem>(), path, kMaxSourceBytes);
  if (!read.ok()) {
    r.failed = true;
    r.title = common::kErrorTitle;
    r.message = read.reason;
    return r;
  }
  // The full path is passed in, and sourceLines keeps only its base name.
  r.value = sourceLines(path, *read.bytes, mode);
  return r;
}

}  // namespace kob::importers
