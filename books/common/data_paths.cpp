// The folders of the company archives.
#include "books/common/data_paths.h"

#include <cmath>

#include "books/common/app_folders.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"

namespace kob::common {
namespace {

// Only blanks and tabs are cut at the front; at the back CR and LF are cut as well.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// The name of `name` inside `folder` as the disk spells it ("" when absent).
std::string spelledOnDisk(const files::FileSystem& fs, const std::string& folder, std::string_view name) {
  // A name holding "*", "?" or "/" gives "" before any listing is made.
  if (name.empty() || name.find_first_of("*?/") != std::string_view::npos) return {};
  for (const files::DirEntry& e : fs.list(folder, name))
    if (e.isDir && e.name.size() == name.size()) return e.name;
  return {};
}

}  // namespace

std::string DataPaths::normalize(std::string_view path) {
  std::string out(trim(path));
  for (char& c : out)
    if (c == '\\') c = '/';
  // An empty path and a 4-character memory path get no final "/". So "" stays "", and " C:\dati "
  // becomes "C:/dati/".
  if (out.empty() || (files::FileSystem::isMemoryPath(out) && out.size() == 4)) return out;
  if (out.back() != '/') out += '/';
  return out;
}

std::string DataPaths::argText(const Value& v) {
  // A number is rounded to the nearest whole: 2024.0 gives "2024" and 2.6 gives "3". A value that
  // is neither number nor text gives "".
  if (v.isNumber()) return std::to_string(static_cast<long long>(std::llround(v.asNumber())));
  return v.isText() ? std::string(trim(v.asText())) : std::string();
}

std::string DataPaths::variableText(Runtime& rt, std::string_view name) {
  Value* v = rt.service<Variables>().find(name);
  return v ? argText(*v) : std::string();
}

std::string DataPaths::root() const { return normalize(AppFolders(rt_).get("cDatPath")); }

void DataPaths::setRoot(std::string_view root) const { AppFolders(rt_).set("cDatPath", normalize(root)); }

// This relies on root() ending in "/": "C:/dati/" and "2024" give "C:/dati/2024".
std::string DataPaths::yearFolder(std::string_view year) const { return root() + std::string(year); }

std::string DataPaths::build(std::string_view year, std::string_view folder) const {
  return yearFolder(year) + "/" + std::string(folder);
}

std::string DataPaths::common(std::string_view file) const { return root() + "spool/" + std::string(file); }

std::string DataPaths::current() const { return rt_.settings().defaultPath; }

std::string DataPaths::set(std::string_view year, std::string_view folder) const {
  std::string path = build(year, folder);
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  // The name is looked up inside the year folder. When the disk holds "PILOTA.999" for
  // "pilota.999", the path takes the disk's spelling; otherwise build(year, folder) is kept as it
  // stands.
  std::string real = spelledOnDisk(fs, yearFolder(year), folder);
  if (!real.empty()) path = build(year, real);
  // The old default is returned so that the caller can set it back afterwards.
  std::string previous = rt_.settings().defaultPath;
  rt_.settings().defaultPath = path;
  return previous;
}

}  // namespace kob::common
