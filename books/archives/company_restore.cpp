// Restore through a checked temporary folder.
#include "books/archives/company_restore.h"

#include <unistd.h>

#include <filesystem>

#include "books/archives/backup_entries.h"
#include "books/archives/zip_store.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::archives {

namespace {

namespace fs = std::filesystem;
using common::Outcome;

// A fresh folder beside the company folder (same file system, so files move
// by renaming).
fs::path besideFolder(const fs::path& company, const char* what) {
  fs::path p = company.parent_path() / ("." + company.filename().string() + "." + what + "." + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p, ec);
  return p;
}

Outcome tablesOpen(Runtime& rt, const fs::path& folder, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    if (lowerAscii(fs::path(n).extension().string()) != ".dbf") continue;
    Ref<ErrorObject> err;
    dbf::TableOptions opt;
    opt.readOnly = true;
    opt.autoOpenIndex = false;
    if (!dbf::Table::open(rt.service<files::FileSystem>(), (folder / n).string(), opt, err))
      return Outcome::refused("Il file compresso non \xE8 integro:\nla tabella " + n + " non si apre.");
  }
  return Outcome::done();
}

// Moves the new files in, the old ones aside; on a failure puts every old
// file back.
Outcome swapIn(const fs::path& company, const fs::path& fresh, const fs::path& aside,
               const std::vector<std::string>& names) {
  std::vector<std::string> moved, kept;
  std::error_code ec;
  for (const std::string& n : names) {
    if (fs::exists(company / n)) {
      fs::rename(company / n, aside / n, ec);
      if (ec) break;
      kept.push_back(n);
    }
    fs::rename(fresh / n, company / n, ec);
    if (ec) break;
    moved.push_back(n);
  }
  if (!ec) return Outcome::done();
  const std::string why = ec.message();
  for (const std::string& n : moved) fs::rename(company / n, fresh / n, ec);
  for (const std::string& n : kept) fs::rename(aside / n, company / n, ec);
  return Outcome::refused("Impossibile sostituire gli archivi della ditta: " + why + "\nGli archivi non sono stati modificati.");
}

void removeIndexes(const fs::path& company) {
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (const auto& e : fs::directory_iterator(company, ec))
    if (lowerAscii(e.path().extension().string()) == ".cdx") doomed.push_back(e.path());
  for (const fs::path& p : doomed) fs::remove(p, ec);
}

}  // namespace

std::string backupPassword(Runtime& rt) {
  auto it = rt.settings().others.find(kBackupPasswordSetting);
  if (it != rt.settings().others.end() && it->second.isText() && !trimmed(it->second.asText()).empty())
    return trimmed(it->second.asText());
  return kDefaultBackupPassword;
}

Outcome restoreArchive(Runtime& rt, const std::string& zipPath, const RestoreTarget& target, const std::string& password) {
  if (!archiveOf(fs::path(zipPath).filename().string(), target.prefix, target.company, target.year))
    return Outcome::refused("Il file " + fs::path(zipPath).filename().string() + "\nnon \xE8 un salvataggio della ditta " +
                            target.company + " per l'anno " + target.year + ".");
  const fs::path company = fs::path(target.companyFolder).lexically_normal();
  const fs::path fresh = besideFolder(company, "ripristino");
  const fs::path aside = besideFolder(company, "precedente");
  ExtractResult x = extractArchive(zipPath, fresh.string(), password);
  Outcome o = x.ok() ? tablesOpen(rt, fresh, x.names) : static_cast<Outcome>(x);
  if (o.ok()) o = swapIn(company, fresh, aside, x.names);
  if (o.ok()) removeIndexes(company);
  std::error_code ec;
  fs::remove_all(fresh, ec);
  fs::remove_all(aside, ec);
  return o;
}

}  // namespace kob::archives
