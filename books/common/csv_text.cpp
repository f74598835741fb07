// Reading of the ";"-separated texts the program ships.
#include "books/common/csv_text.h"

namespace kob::common {

// Each ";" splits, with no quoting, so a trailing ";" adds a final empty column: "a;b;" gives "a",
// "b" and "".
std::vector<std::string> splitColumns(std::string_view line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t semi = line.find(';', start);
    out.emplace_back(line.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
    if (semi == std::string_view::npos) return out;
    start = semi + 1;
  }
}

std::string_view nextLine(std::string_view text, size_t& pos) {
  size_t end = text.find('\n', pos);
  std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
  // `pos` moves past the LF, or to text.size() when no LF follows, so a loop on `pos <
  // text.size()` stops after the last line.
  pos = end == std::string_view::npos ? text.size() : end + 1;
  // The CR of a CR LF end is dropped, so lines compare alike whichever end the text uses.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace kob::common
