// Listing of the company folders of a year.
#include "books/common/company_folders.h"

#include "platform/core/text.h"

#include <algorithm>
#include <cctype>

namespace kob::common {

std::vector<CompanyFolder> CompanyFolders::all(const files::FileSystem& fs, std::string_view yearFolder) {
  std::vector<CompanyFolder> out;
  for (const files::DirEntry& e : fs.list(yearFolder, "*")) {
    // Skips plain files and names beginning with a dot.
    if (!e.isDir || e.name.empty() || e.name.front() == '.') continue;
    size_t dot = e.name.find('.');
    if (dot == std::string::npos) continue;
    // Splits at the first dot: "ACME.CO.001" gives name "ACME" and code "CO.001". Entries keep the
    // order in which list returns them.
    out.push_back({e.name, e.name.substr(0, dot), e.name.substr(dot + 1)});
  }
  return out;
}

std::vector<CompanyFolder> CompanyFolders::withCode(const files::FileSystem& fs, std::string_view yearFolder,
                                                    std::string_view code) {
  std::vector<CompanyFolder> out = all(fs, yearFolder);
  // Codes compare as exact text, so "1" does not match a folder coded "001".
  std::erase_if(out, [&](const CompanyFolder& f) { return f.code != code; });
  return out;
}

std::string CompanyFolders::folderName(std::string_view name, std::string_view code) {
  std::string c = normalizeCode(code);
  // The code is normalized first: "ROSSI" with " 7" gives "rossi.007".
  if (name.empty() || name.find_first_of(" ./\\") != std::string_view::npos || c.empty()) return {};
  return lowerAscii(name) + "." + c;
}

std::string CompanyFolders::normalizeCode(std::string_view code) {
  while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  // At most three digits are accepted, so stoi cannot overflow.
  if (code.empty() || code.size() > 3) return {};
  if (!std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); })) return {};
  int n = std::stoi(std::string(code));
  // Zero, as in "000", is not a valid code.
  if (n < 1) return {};
  std::string s = std::to_string(n);
  // Left-pads with zeros to three digits: 42 gives "042".
  return std::string(3 - s.size(), '0') + s;
}

}  // namespace kob::common
