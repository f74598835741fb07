// The municipalities shipped with the program and the reading of their source
// text: UTF-8, ";"-separated, a header line naming the columns
// (codice;comune;provincia;catasto;codreg;cap), then one row per region
// (province "IT", no code) and one per municipality.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob::common {

// One row of the source, its texts already in the program's code page.
struct MunicipalityRow {
  std::string code;      // ISTAT code, 6 digits; empty for a region
  std::string name;      // upper case
  std::string province;  // 2 letters; "IT" for a region
  std::string cadastral; // 4 characters
  std::string region;    // region code
  std::string postcode;  // 5 digits, may be empty
};

// The source text built into the program.
std::string_view shippedMunicipalities();

class MunicipalitySource {
 public:
  // The rows of a source text. Blank lines are skipped; a line whose column
  // count differs from the header's, or a header that does not name the
  // columns above, makes the result empty and `problem` says why.
  static std::vector<MunicipalityRow> parse(std::string_view text, std::string& problem);
};

}  // namespace kob::common
