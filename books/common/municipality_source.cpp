// Reading of the municipalities source text.
#include "books/common/municipality_source.h"

#include "books/common/csv_text.h"
#include "platform/core/codepage.h"

namespace kob::common {
namespace {

// The first line must equal this text exactly once nextLine has removed any CR; any other spacing
// or leading bytes fail it.
constexpr std::string_view kHeader = "codice;comune;provincia;catasto;codreg;cap";
constexpr size_t kColumns = 6;

}  // namespace

std::vector<MunicipalityRow> MunicipalitySource::parse(std::string_view text, std::string& problem) {
  problem.clear();
  size_t pos = 0;
  if (nextLine(text, pos) != kHeader) {
    problem = "intestazione diversa da \"" + std::string(kHeader) + "\"";
    return {};
  }
  std::vector<MunicipalityRow> rows;
  for (int lineNo = 2; pos < text.size(); ++lineNo) {
    std::string_view line = nextLine(text, pos);
    if (line.empty()) continue;
    // Each line is converted from UTF-8 before it is split. One row with the wrong column count
    // empties the whole result instead of dropping that row.
    std::vector<std::string> c = splitColumns(cp1252::fromUtf8(line));
    if (c.size() != kColumns) {
      problem = "riga " + std::to_string(lineNo) + ": " + std::to_string(c.size()) + " colonne";
      return {};
    }
    rows.push_back({c[0], c[1], c[2], c[3], c[4], c[5]});
  }
  return rows;
}

}  // namespace kob::common
