// Reading an outside file for an import: its lines, numbered from 1, in the
// tables' code page (a file written in UTF-8 is converted), CR LF, LF and a
// lone CR each ending a line, a last line without a line end kept. A line
// holding a byte no text may hold (control bytes, 0xFF) is not given to the
// reader: it is refused, named with its number and the byte. Unless the importer
// reads to the end (empty lines are then passed over), the first empty line
// ends the file; the lines after it
// that are not empty are counted, so that the summary can say what was
// left unread.
//
//   Result<SourceFile> f = readSourceFile(rt, path, ReadMode::StopAtBlankLine);
//   if (!f.ok()) return f;  // "Impossibile leggere il file estratto.txt: ..."
//   for (const SourceLine& l : f.value.lines) ...
//
// Failures are the bookkeeping modules' Outcome; a value that comes with
// one is Result<T> (an Outcome with the value).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::importers {

// An Outcome that carries a value when it went through.
template <class T>
struct Result : common::Outcome {
  T value{};
};

struct SourceLine {
  int number = 0;
  std::string text;  // without its line end
};

struct SourceFile {
  std::string name;  // base name
  std::vector<SourceLine> lines;
  std::vector<SourceLine> refused;  // line number and why (Italian), for the plan's refusals
  int blankLineAt = 0;      // line number of the blank line that ended reading with lines after it, 0 none
  int linesLeftUnread = 0;  // non-empty lines after it
};

enum class ReadMode { StopAtBlankLine, ToEnd };

// The largest file an import reads.
inline constexpr uint64_t kMaxSourceBytes = 256ull << 20;

// The lines of `bytes` as a file named `name` holds them.
SourceFile sourceLines(std::string_view name, std::string_view bytes, ReadMode mode);

// The file at `path` (through the runtime's file system); a file that
// cannot be read is a failure naming its base name.
Result<SourceFile> readSourceFile(Runtime& rt, const std::string& path, ReadMode mode);

// The base name of a path.
std::string baseName(std::string_view path);

}  // namespace kob::importers
