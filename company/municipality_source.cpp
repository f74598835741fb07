// Reading of the municipalities source text.
#include "company/municipality_source.h"


#include "platform/core/codepage.h"

namespace kob::company {
namespace {

constexpr std::string_view kHeader = "codice;comune;provincia;catasto;codreg;cap";
constexpr size_t kColumns = 6;

// Splits at every ';' with no quoting. "a;;b" gives three columns, a trailing ';' gives an empty
// last column, and a line without ';' gives one column.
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

// Returns the line without its '\n' and one trailing '\r'. It moves `pos` past the newline, or to
// the end of the text when there is none.
std::string_view nextLine(std::string_view text, size_t& pos) {
  size_t end = text.find('\n', pos);
  std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
  pos = end == std::string_view::npos ? text.size() : end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::vector<MunicipalityRow> MunicipalitySource::parse(std::string_view text, std::string& problem) {
  problem.clear();
  size_t pos = 0;
  // The first line must equal the header exactly, once its '\r' is removed.
  if (nextLine(text, pos) != kHeader) {
    problem = "intestazione diversa da \"" + std::string(kHeader) + "\"";
    return {};
  }
  std::vector<MunicipalityRow> rows;
  // lineNo counts from 2 for the messages and also counts the skipped blank lines, so a reported
  // number matches the line in the text.
  for (int lineNo = 2; pos < text.size(); ++lineNo) {
    std::string_view line = nextLine(text, pos);
    if (line.empty()) continue;
    // Each line is converted from UTF-8 to cp1252 before it is split.
    std::vector<std::string> c = splitColumns(cp1252::fromUtf8(line));
    // The first line without exactly six columns discards every row read so far and returns an
    // empty result with the reason.
    if (c.size() != kColumns) {
      problem = "riga " + std::to_string(lineNo) + ": " + std::to_string(c.size()) + " colonne";
      return {};
    }
    rows.push_back({c[0], c[1], c[2], c[3], c[4], c[5]});
  }
  return rows;
}

}  // namespace kob::company
