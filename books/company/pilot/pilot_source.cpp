// Reading of the pilot company's source texts.
#include "books/company/pilot/pilot_source.h"

#include <algorithm>

#include "books/common/csv_text.h"
#include "platform/core/codepage.h"
#include "platform/core/text.h"

namespace kob::company {
namespace {

// The header's field names, or a problem.
std::vector<std::string> headerFields(std::string_view line, std::string& problem) {
  std::vector<std::string> names;
  // Names are upper-cased, so duplicates are caught regardless of case ("codice" and "CODICE"
  // clash) and value() lookups do not depend on case.
  for (std::string& n : common::splitColumns(line)) {
    n = upperAscii(n);
    if (n.empty() || std::find(names.begin(), names.end(), n) != names.end()) {
      problem = "riga 1: nome di campo vuoto o ripetuto";
      return {};
    }
    names.push_back(std::move(n));
  }
  return names;
}

}  // namespace

std::string PilotRows::value(size_t row, std::string_view field) const {
  // The field is upper-cased like the header; an unknown field or a row past the end gives "".
  auto it = std::find(fields.begin(), fields.end(), upperAscii(std::string(field)));
  if (it == fields.end() || row >= rows.size()) return {};
  return rows[row][static_cast<size_t>(it - fields.begin())];
}

PilotRows PilotSource::parse(std::string_view text, std::string& problem) {
  problem.clear();
  size_t pos = 0;
  PilotRows out;
  // Only the data lines below are converted from UTF-8 to the program's code page.
  out.fields = headerFields(common::nextLine(text, pos), problem);
  if (out.fields.empty()) {
    // A header that yields no names without setting a problem gets the missing-header message.
    if (problem.empty()) problem = "riga 1: intestazione mancante";
    return {};
  }
  // lineNo counts every line, blank ones included, so messages point at the line of the text.
  for (int lineNo = 2; pos < text.size(); ++lineNo) {
    std::string_view line = common::nextLine(text, pos);
    if (line.empty()) continue;
    std::vector<std::string> c = common::splitColumns(cp1252::fromUtf8(line));
    if (c.size() != out.fields.size()) {
      problem = "riga " + std::to_string(lineNo) + ": " + std::to_string(c.size()) + " colonne invece di " +
                std::to_string(out.fields.size());
      return {};
    }
    out.rows.push_back(std::move(c));
  }
  return out;
}

}  // namespace kob::company
