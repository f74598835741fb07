// Where the figures of a printed text line end: for the tests that check
// that amounts stand under their column headings.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace kob::testing {

// The columns just past each figure ("...,dd" followed by a blank, a line
// end or the end of the line), left to right.
inline std::vector<size_t> figureEnds(const std::string& line) {
  std::vector<size_t> ends;
  for (size_t i = 0; i + 2 < line.size(); ++i)
    if (line[i] == ',' && std::isdigit(static_cast<unsigned char>(line[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(line[i + 2])) &&
        (i + 3 == line.size() || line[i + 3] == ' ' || line[i + 3] == '\r'))
      ends.push_back(i + 3);
  return ends;
}

}  // namespace kob::testing
