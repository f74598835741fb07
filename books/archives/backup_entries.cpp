// The backup's entries and archive name.
#include "books/archives/backup_entries.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/text.h"

namespace kob::archives {

namespace {

// Returns the lowercased extension with its dot, so "Data.DBF" gives ".dbf". A name with no dot
// gives "".
std::string extensionOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : lowerAscii(name.substr(dot));
}

}  // namespace

bool isBackupEntry(std::string_view fileName, bool attachments) {
  const std::string ext = extensionOf(fileName);
  // The prefix test keeps every extension beginning ".db", such as ".dbf" or ".dbt".
  const bool kept = ext.rfind(".db", 0) == 0 || ext == ".fpt" || ext == ".jpg" || ext == ".png" || ext == ".p7m";
  if (!kept) return false;
  // The "all" prefix is compared case-insensitively, so "ALLEG.DBF" is left out unless attachments
  // is true.
  return attachments || lowerAscii(fileName.substr(0, 3)) != "all";
}

std::vector<std::string> backupEntries(const std::string& folder, bool attachments) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, an unreadable folder gives an empty list rather than an exception.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file(ec) && isBackupEntry(name, attachments)) out.push_back(name);
  }
  // Sorted so that the archive's entries always come in the same order.
  std::sort(out.begin(), out.end());
  return out;
}

std::string safeUserName(std::string_view name) {
  // The name is cut to 20 characters before trimming. Each control character or separator,
  // including '.', becomes '_', so "ab.cd" gives "ab_cd".
  std::string out = trimmed(name.substr(0, std::min<size_t>(20, name.size())));
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || std::string_view("/\\:*?\"<>|.").find(c) != std::string_view::npos) c = '_';
  }
  return out;
}

std::string archiveName(std::string_view prefix, std::string_view company, std::string_view year,
                        std::string_view date8, std::string_view time6, std::string_view user) {
  return std::string(prefix) + "_" + std::string(company) + "_" + std::string(year) + "_" + std::string(date8) + "_" +
         std::string(time6) + "_" + safeUserName(user) + ".zip";
}

// The match ignores case, so "KOB_001_2024_x.ZIP" belongs to prefix "kob", company "001" and year
// "2024".
bool archiveOf(std::string_view fileName, std::string_view prefix, std::string_view company, std::string_view year) {
  const std::string head = lowerAscii(std::string(prefix) + "_" + std::string(company) + "_" + std::string(year) + "_");
  return lowerAscii(fileName).rfind(head, 0) == 0 && extensionOf(fileName) == ".zip";
}

}  // namespace kob::archives
