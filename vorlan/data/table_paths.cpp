// Table file names and the upkeep of temporary tables.
#include "vorlan/data/table_paths.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/core/base36.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"

namespace kob::data {
namespace {

double secondsSinceMidnight() {
  auto now = std::chrono::system_clock::now();
  auto days = std::chrono::floor<std::chrono::days>(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - days).count();
  return static_cast<double>(ms / 10 * 10) / 1000.0;
}

}  // namespace

std::string appMember(Runtime& rt, std::string_view member) {
  if (!rt.functions().contains("THISAPP")) return {};
  Value v = evaluate(rt, "ThisApp():" + std::string(member));
  return v.isText() ? v.textCopy() : std::string();
}

std::string filePath(Runtime& rt, std::string_view name) {
  std::string n(name);
  std::replace(n.begin(), n.end(), '\\', '/');
  if (n.find('/') != std::string::npos || files::FileSystem::isMemoryPath(n)) return n;
  std::string folder = rt.settings().defaultPath;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (folder.empty()) return n;
  if (lowerAscii(folder) == "mem:" || folder.back() == '/') return folder + n;
  return folder + "/" + n;
}

std::string tempName(Runtime& rt, std::string_view prefix, bool output) {
  std::string folder = appMember(rt, output ? "cOutPath" : "cTmpPath");
  if (folder.empty()) folder = "mem:";
  std::string user = appMember(rt, "cUser");
  const double millis = static_cast<double>(static_cast<int64_t>(secondsSinceMidnight() * 1000));
  std::string digits = lowerAscii(toBase(millis));
  // An output name carries its own extension (a print, a page): only tables are claimed.
  return rt.service<TempTables>().reserve(folder + std::string(prefix) + user + digits, !output);
}

TempTables::~TempTables() {
  for (const std::string& n : names_) {
    if (files::FileSystem::isMemoryPath(n)) continue;
    std::error_code ec;
    for (const char* ext : {".dbf", ".fpt", ".cdx", ".cdx.jnl"}) std::filesystem::remove(n + ext, ec);
  }
}

std::string TempTables::reserve(const std::string& base, bool claim) {
  auto& fs = rt_.service<files::FileSystem>();
  auto taken = [&](const std::string& n) {
    return std::find(names_.begin(), names_.end(), n) != names_.end() || fs.exists(dbf::Table::tablePath(n));
  };
  // On disk the name is claimed by creating its table file at once: another
  // process (or runtime) picking the same name in the same instant finds the
  // file there and takes the next counter, instead of creating over ours.
  auto claimed = [&](const std::string& n) {
    if (!claim || files::FileSystem::isMemoryPath(n)) return true;
    std::error_code ec;
    files::File f = fs.open(dbf::Table::tablePath(n), files::kWrite | files::kCreate | files::kExclusive, ec);
    // Any other failure is left to the create that follows, which reports it.
    return ec != std::errc::file_exists;
  };
  std::string name = base;
  for (int i = 1; taken(name) || !claimed(name); ++i) name = base + "_" + std::to_string(i);
  names_.push_back(name);
  return name;
}

bool TempTables::isTemporary(std::string_view path) const {
  return std::find(names_.begin(), names_.end(), path) != names_.end();
}

void TempTables::opened(std::string_view path, int area, std::string_view alias) {
  open_.push_back({std::string(path), area, upperName(alias)});
}

void TempTables::sweep() {
  auto& areas = rt_.service<dbf::WorkAreas>();
  std::vector<Open> still;
  for (Open& o : open_) {
    dbf::WorkArea* wa = areas.area(o.area);
    if (wa && wa->alias() == o.alias && wa->table().path() == dbf::Table::tablePath(o.path)) still.push_back(o);
    else if (!erase(o.path)) still.push_back(o);  // tried again at the next sweep
  }
  open_ = std::move(still);
}

bool TempTables::erase(const std::string& path) {
  auto& fs = rt_.service<files::FileSystem>();
  std::string table = dbf::Table::tablePath(path);
  std::error_code ec;
  bool gone = true;
  for (const std::string& f : {table, dbf::Table::memoPath(table), dbf::Table::indexPath(table)})
    gone = fs.eraseIfPresent(f, ec) && gone;
  return gone;
}

}  // namespace kob::data
