// Writing the pieces of a separated text one per screen row.
#include "vorlan/util/token_print.h"

#include <algorithm>

namespace kob::util {

namespace {

std::string centred(std::string_view piece, int width) {
  size_t w = static_cast<size_t>(std::max(0, width));
  if (piece.size() >= w) return std::string(piece.substr(0, w));
  // The left pad is the smaller half and any odd blank goes right: "ab" in 5 gives " ab  ". A
  // width of 0 or less gives "".
  size_t left = (w - piece.size()) / 2;
  std::string out(left, ' ');
  out.append(piece);
  out.append(w - out.size(), ' ');
  return out;
}

}  // namespace

std::vector<std::string> tokenRows(std::string_view text, std::string_view separator,
                                   std::optional<int> width) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (true) {
    // The separator is matched as a whole string and skipped by its full length. A trailing
    // separator yields a last empty row, and an empty text yields one empty row.
    size_t end = separator.empty() ? std::string_view::npos : text.find(separator, start);
    std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
    rows.push_back(width ? centred(piece, *width) : std::string(piece));
    if (end == std::string_view::npos) return rows;
    start = end + separator.size();
  }
}

void printTokenRows(const TextScreenHook& screen, int row, int column, std::string_view text,
                    std::string_view separator, const Value& colour, std::optional<int> width) {
  std::vector<std::string> rows = tokenRows(text, separator, width);
  // Row i goes to row+i at the same column, each written through the hook.
  for (size_t i = 0; i < rows.size(); ++i) screen.write(row + static_cast<int>(i), column, rows[i], colour);
}

}  // namespace kob::util
