// The pilot company and the companies copied from it.
#include "books/company/pilot/pilot_company.h"

#include <filesystem>

#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "books/company/pilot/pilot_source.h"
#include "books/company/pilot/pilot_table.h"
#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"

namespace kob::company {
namespace {

// A folder made by a failed operation: its files and the folder itself go.
void removeFolder(files::FileSystem& fs, const std::string& folder) {
  // The files are erased first, because std::filesystem::remove deletes only an empty directory.
  // The error code keeps a failed removal from throwing, and memory paths have no directory on
  // disk to remove.
  fs.eraseMatching(folder, "*");
  if (!files::FileSystem::isMemoryPath(folder)) {
    std::error_code ec;
    std::filesystem::remove(folder, ec);
  }
}

// The year folder, or "" (with the problem) when there is no data root.
std::string yearFolderOf(Runtime& rt, std::string_view year, std::string& problem) {
  common::DataPaths paths(rt);
  // A missing data root or year sets the problem and yields "", which callers test before going
  // on.
  if (paths.root().empty() || year.empty()) {
    problem = "cartella dei dati o esercizio non indicati";
    return {};
  }
  return paths.yearFolder(year);
}

bool makeFolder(files::FileSystem& fs, const std::string& folder, std::string& problem) {
  std::error_code ec;
  // Creation counts only when makeDirs reports success and leaves the error code clear.
  if (fs.makeDirs(folder, ec) && !ec) return true;
  problem = "impossibile creare la cartella " + folder;
  return false;
}

// The pilot's tables: dictionary name and file prefix (the file is the
// prefix and the company code).
struct PilotFile {
  const char* name;
  const char* prefix;
};
// The table file is the prefix followed by the company code, so the pilot's files are tab999 and
// pdc999.
constexpr PilotFile kCodeTable{"tabe", "tab"};
constexpr PilotFile kChart{"pdc", "pdc"};

// Writes one table of the pilot from its source text.
bool writeTable(Runtime& rt, const PilotFile& file, const std::string& folder, std::string_view source,
                std::string& problem) {
  PilotRows rows = PilotSource::parse(source, problem);
  // A parse error gets the dictionary name in front, so the user knows which source failed.
  if (!problem.empty()) {
    problem = "sorgente dell'archivio " + std::string(file.name) + ", " + problem;
    return false;
  }
  // The file name is passed explicitly and CODAZ is set to "999" while the table is open.
  PilotTable table(rt, file.name, folder, std::string(file.prefix) + PilotCompany::kCode, PilotCompany::kCode);
  // The table's first recorded problem is passed on; the table is closed when it goes out of scope
  // here.
  if (table.append(rows) && table.verify()) return true;
  problem = table.problem();
  return false;
}

// Copies the files of table `prefix` from the pilot folder to `to` under the
// code `code`: the table file and, where they exist, its index and memo files.
bool copyTableFiles(files::FileSystem& fs, const std::string& from, const std::string& to, const std::string& prefix,
                    const std::string& code, std::string& problem) {
  // The index and memo paths are derived from the table paths, so the three pairs share the same
  // prefix-and-code naming.
  std::string source = dbf::Table::tablePath(from + "/" + prefix + PilotCompany::kCode);
  std::string target = dbf::Table::tablePath(to + "/" + prefix + code);
  const std::pair<std::string, std::string> files[] = {
      {source, target},
      {dbf::Table::indexPath(source), dbf::Table::indexPath(target)},
      {dbf::Table::memoPath(source), dbf::Table::memoPath(target)}};
  for (const auto& [src, dst] : files) {
    // The table file itself must exist, since reading it fails otherwise; a missing index or memo
    // file of the pilot is skipped.
    if (src != source && !fs.exists(src)) continue;
    std::error_code ec;
    std::optional<std::string> bytes = fs.readAll(src, ec);
    // A failed read or a failed write stops the copy at that file, naming the source.
    if (!bytes || !fs.writeAll(dst, *bytes, ec)) {
      problem = "impossibile copiare " + src;
      return false;
    }
  }
  return true;
}

}  // namespace

bool PilotCompany::create(Runtime& rt, std::string_view year, std::string& problem) {
  problem.clear();
  std::string yearFolder = yearFolderOf(rt, year, problem);
  if (yearFolder.empty()) return false;
  auto& fs = rt.service<files::FileSystem>();
  // Any folder with code "999" in the year blocks creation, so an existing pilot is never
  // overwritten.
  if (!common::CompanyFolders::withCode(fs, yearFolder, kCode).empty()) {
    problem = "l'azienda pilota esiste gi\xE0 nell'esercizio " + std::string(year);
    return false;
  }
  std::string folder = yearFolder + "/" + common::CompanyFolders::folderName(kName, kCode);
  if (!makeFolder(fs, folder, problem)) return false;
  // The code table is written before the chart. If either fails, the partly written folder is
  // removed, so a failure leaves no folder behind.
  if (writeTable(rt, kCodeTable, folder, shippedPilotCodes(), problem) &&
      writeTable(rt, kChart, folder, shippedPilotChart(), problem))
    return true;
  removeFolder(fs, folder);
  return false;
}

bool PilotCompany::copyTo(Runtime& rt, std::string_view year, std::string_view name, std::string_view code,
                          std::string_view companyName, std::string& problem) {
  problem.clear();
  std::string yearFolder = yearFolderOf(rt, year, problem);
  if (yearFolder.empty()) return false;
  // The code is normalized before it is checked against "999" and used in the folder and file
  // names.
  const std::string target = common::CompanyFolders::normalizeCode(code);
  const std::string folderName = common::CompanyFolders::folderName(name, target);
  // An empty folder name means folderName rejected the name or the code.
  if (folderName.empty() || target == kCode) {
    problem = "nome o codice dell'azienda non valido";
    return false;
  }
  auto& fs = rt.service<files::FileSystem>();
  auto pilots = common::CompanyFolders::withCode(fs, yearFolder, kCode);
  // No pilot and a duplicated pilot are refused alike, since the source folder would be unknown.
  if (pilots.size() != 1) {
    problem = "azienda pilota non presente nell'esercizio " + std::string(year);
    return false;
  }
  if (!common::CompanyFolders::withCode(fs, yearFolder, target).empty()) {
    problem = "l'azienda " + target + " esiste gi\xE0 nell'esercizio " + std::string(year);
    return false;
  }
  // The pilot's folder name is taken from the listing, not assumed to be "pilota.999".
  const std::string from = yearFolder + "/" + pilots.front().folder;
  const std::string to = yearFolder + "/" + folderName;
  if (!makeFolder(fs, to, problem)) return false;
  // The && stops at the first failed copy, leaving its problem unchanged.
  bool done = copyTableFiles(fs, from, to, kCodeTable.prefix, target, problem) &&
              copyTableFiles(fs, from, to, kChart.prefix, target, problem);
  if (done) {
    // The copied code table is reopened under the new code, so CODAZ and the file name follow the
    // target; A000's DESCR is then set and the table checked.
    PilotTable table(rt, kCodeTable.name, to, kCodeTable.prefix + target, target);
    done = table.replace("A000", "DESCR", companyName) && table.verify();
    if (!done) problem = table.problem();
  }
  // Any failure after the folder was made removes it with its copied files.
  if (!done) removeFolder(fs, to);
  return done;
}

}  // namespace kob::company
