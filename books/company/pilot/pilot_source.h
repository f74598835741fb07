// The sources of the pilot company shipped with the program (resources/pilot:
// tabe.csv, the code table; pdc.csv, the chart of accounts) and their reading.
// Format: UTF-8, one record a line, fields separated by ";" without quoting;
// the first line names the table fields of the columns; values are taken as
// written, leading blanks included; blank lines are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob::company {

// The source texts built into the program.
std::string_view shippedPilotCodes();
std::string_view shippedPilotChart();

// The records of a source, texts in the program's code page.
struct PilotRows {
  std::vector<std::string> fields;             // upper case, from the header
  std::vector<std::vector<std::string>> rows;  // one value per field

  // The value of `field` in row `row`; "" when the header does not name it.
  std::string value(size_t row, std::string_view field) const;
};

class PilotSource {
 public:
  // The rows of a source text. A header with an empty or repeated name, or a
  // line whose column count differs from the header's, makes the result
  // empty and `problem` says which line.
  static PilotRows parse(std::string_view text, std::string& problem);
};

}  // namespace kob::company
