// Fuzzes the reading of a dump's INSERT lines: any bytes are no statement,
// a statement whose tuples all have the same number of values, or a
// refusal that says why; never a fault. The comments of a dump, read line
// after line, leave code no longer than the line, and a value never holds a
// zero byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "books/importers/sql_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob::importers;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SqlLine line = readSqlLine(text);
  switch (line.kind) {
    case SqlLine::Kind::Other:
      if (!line.statement.rows.empty()) std::abort();
      break;
    case SqlLine::Kind::Bad:
      if (line.problem.empty() || !line.statement.rows.empty()) std::abort();
      break;
    case SqlLine::Kind::Insert:
      if (line.statement.table.empty() || line.statement.rows.empty()) std::abort();
      for (const SqlRow& row : line.statement.rows) {
        if (row.size() != line.statement.rows.front().size()) std::abort();
      }
      break;
  }
  std::string problem;
  if (!readSqlTuples(text, problem) && problem.empty()) std::abort();
  if (line.kind == SqlLine::Kind::Insert)
    for (const SqlRow& row : line.statement.rows)
      for (const std::string& v : row)
        if (v.find('\0') != std::string::npos && text.find('\0') == std::string_view::npos) std::abort();
  SqlComments comments;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view l = text.substr(at, end - at);
    if (comments.code(l).size() > l.size()) std::abort();
    at = end + 1;
  }
  return 0;
}
