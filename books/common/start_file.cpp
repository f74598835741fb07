// Reading and writing the per-user start file.
#include "books/common/start_file.h"

#include <algorithm>
#include <cctype>

#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "platform/core/text.h"

namespace kob::common {
namespace {


// Splits on LF and drops a trailing CR from each line. The first empty or blank-only line ends the
// split, so later lines are never read, even those that are not blank.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) break;
    out.emplace_back(line);
  }
  return out;
}

}  // namespace

// The text must be exactly four digits and not below kFirstYear: "2001" gives "" and "2024" gives
// "2024".
std::string StartFile::validYear(std::string_view year) {
  std::string y = DataPaths::argText(Value::text(year));
  if (y.size() != 4 || !std::all_of(y.begin(), y.end(), [](unsigned char c) { return std::isdigit(c); }))
    return {};
  return std::stoi(y) >= kFirstYear ? y : std::string();
}

StartState StartFile::parse(std::string_view text) {
  std::vector<std::string> lines = splitLines(text);
  StartState s;
  if (lines.size() > 0) s.root = DataPaths::normalize(lines[0]);
  if (lines.size() > 1) s.code = CompanyFolders::normalizeCode(lines[1]);
  if (lines.size() > 2) s.year = validYear(lines[2]);
  for (size_t i = 3; i < lines.size(); ++i) s.history.push_back(lines[i]);
  return s;
}

std::string StartFile::format(const StartState& state) {
  std::string out = state.root + "\r\n" + state.code + "\r\n" + state.year + "\r\n";
  for (size_t i = 1; i < state.history.size(); ++i) out += state.history[i] + "\r\n";
  return out;
}

// The current root stays first as given and seeds the seen list. Each later entry is compared and
// stored lower-cased and normalised, so "C:/Dati" after "c:/dati" is dropped.
std::vector<std::string> StartFile::mergeHistory(std::string_view current, const std::vector<std::string>& history) {
  std::vector<std::string> out{std::string(current)};
  std::vector<std::string> seen{lowerAscii(DataPaths::normalize(current))};
  for (const std::string& h : history) {
    std::string key = lowerAscii(DataPaths::normalize(h));
    if (key.empty() || std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    out.push_back(key);
  }
  return out;
}

std::string StartFile::safeUserPart(std::string_view user) {
  std::string out;
  for (char c : DataPaths::argText(Value::text(user))) {
    const unsigned char u = static_cast<unsigned char>(c);
    out.push_back(std::isalnum(u) || c == ' ' || c == '-' || c == '_' ? c : '_');
  }
  return out;
}

std::string StartFile::path(std::string_view programFolder, std::string_view program, std::string_view user) {
  return DataPaths::normalize(programFolder) + std::string(program) + safeUserPart(user) + ".ini";
}

}  // namespace kob::common
