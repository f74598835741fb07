// The folder and the name of a report kept as a file.
#include "vorlan/report/kept_output.h"

#include <cctype>
#include <ctime>

#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/classes.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_paths.h"

namespace kob::report {

namespace {

// The first try has no suffix; the later tries add "_2" up to "_999".
constexpr int kMaxSameName = 999;

std::string withSlash(std::string folder) {
  // An empty folder stays empty, so "" keeps meaning no folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// A folder member of the application object, with its final "/"; "" when
// the object has no such member (a program of its own, a test's stand-in).
std::string appFolder(Runtime& rt, std::string_view member) {
  // Without a ThisApp function nothing is evaluated, and the answer is "".
  if (!rt.functions().contains("THISAPP")) return {};
  const Value app = evaluate(rt, "ThisApp()");
  Object* object = app.isObject() ? app.asObject() : nullptr;
  const ClassInfo* cls = object ? rt.service<ClassTable>().find(object->className()) : nullptr;
  // A result that is not an object, or a class without the member, gives "".
  if (!cls || !cls->findMember(member)) return {};
  return withSlash(data::appMember(rt, member));
}

std::string keptRoot(Runtime& rt) { return appFolder(rt, "cDocPath"); }

bool allDigits(std::string_view s) {
  // An empty text does not count as a year.
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The last part of a folder path and the path before it.
std::pair<std::string_view, std::string_view> lastPart(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // Trailing slashes are dropped first, so "/d/2026/demo.001/" splits into "demo.001" and
  // "/d/2026". A path without any slash is all last part.
  const size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(slash + 1), path.substr(0, slash)};
}

std::string companyCode(std::string_view dataFolder) {
  const std::string_view company = lastPart(dataFolder).first;
  const size_t dot = company.find_last_of('.');
  // "demo.001" gives "001"; a name without a dot gives "".
  return dot == std::string_view::npos ? std::string() : std::string(company.substr(dot + 1));
}

std::string localStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  // This is local time. The format has only digits, '-' and '_', so the names of one layout sort
  // by time.
  localtime_r(&now, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &t);
  return text;
}

}  // namespace

bool keptDevice(std::string_view device) {
  // Codes must match exactly, in lower case.
  for (std::string_view d : {"pdf", "mail", "xlsx", "txt", "html"})
    if (device == d) return true;
  return false;
}

bool engineChosenName(Runtime& rt, const std::string& file) {
  // An empty name is always left to the engine.
  if (file.empty()) return true;
  const size_t slash = file.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const std::string output = appFolder(rt, "cOutPath");
  // The folder, up to and including its last "/", must equal the output folder, and the name must
  // start with "_tmp_" in any case. "<out>/_TMP_12" qualifies, "<out>/sub/_tmp_12" does not.
  // Without an output folder, no name qualifies.
  return !output.empty() && folder == output && lowerAscii(name).rfind("_tmp_", 0) == 0;
}

std::string companySubFolder(std::string_view dataFolder) {
  const auto [company, above] = lastPart(dataFolder);
  const std::string_view year = lastPart(above).first;
  const size_t dot = company.find_last_of('.');
  // "/d/2026/demo.001" gives "001-demo/2026/". A missing dot, a dot at the start or end, or a year
  // folder that is not all digits gives "".
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == company.size() || !allDigits(year)) return {};
  const std::string code = fileNameSafe(trimmed(company.substr(dot + 1)));
  const std::string name = fileNameSafe(trimmed(company.substr(0, dot)));
  return code + "-" + name + "/" + std::string(year) + "/";
}

std::optional<std::string> keptOutputName(Runtime& rt, const std::string& layout, const std::string& extension,
                                          std::string& problem) {
  const std::string root = keptRoot(rt);
  // Returning nothing, unlike the "" of a failure, tells the caller to use its usual output path.
  if (root.empty()) return std::nullopt;
  const std::string dataFolder = rt.settings().defaultPath;
  const std::string folder = root + companySubFolder(dataFolder);
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  // A failure gives "" rather than nothing, so the caller stops with `problem` instead of falling
  // back.
  if (!fs.makeDirs(folder, ec)) {
    problem = "Impossibile creare la cartella " + folder + ": " + files::italianMessage(ec);
    return std::string();
  }
  std::string stem = lowerAscii(fileNameSafe(trimmed(layout)));
  if (stem.empty()) stem = "stampa";
  // The company code joins the name only when the folder was recognised as a company folder, by
  // the same test as the sub-folder.
  const std::string code = companySubFolder(dataFolder).empty() ? std::string() : companyCode(dataFolder);
  if (!code.empty()) stem += "_" + fileNameSafe(code);
  stem += "_" + localStamp();
  for (int n = 1; n <= kMaxSameName; ++n) {
    const std::string base = folder + stem + (n == 1 ? std::string() : "_" + std::to_string(n));
    ec.clear();
    // Exclusive creation fails with file_exists when the name is already taken, by an older report
    // or by another workstation in the same second. The next suffix is then tried.
    files::File claim = fs.open(base + "." + extension, files::kWrite | files::kCreate | files::kExclusive, ec);
    // The returned base has no extension; the empty file stays on disk as the claim.
    if (claim.isOpen()) return base;
    // Any other error stops the search at once instead of trying more names.
    if (ec != std::errc::file_exists) {
      problem = "Impossibile creare il file " + base + "." + extension + ": " + files::italianMessage(ec);
      return std::string();
    }
  }
  // Reached only after all 999 names were found taken.
  problem = "Troppi file di nome " + folder + stem + " nella cartella delle stampe";
  return std::string();
}

std::string keptFolder(Runtime& rt) { return keptRoot(rt); }

bool isKeptOutput(Runtime& rt, const std::string& path) {
  const std::string root = keptRoot(rt);
  // This is a plain prefix test on the text of the path; root always ends in "/".
  return !root.empty() && path.rfind(root, 0) == 0;
}

void dropEmptyClaim(Runtime& rt, const std::string& path) {
  // Files outside the kept folder, temporary ones included, are never touched.
  if (path.empty() || !isKeptOutput(rt, path)) return;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  files::File f = fs.open(path, files::kRead, ec);
  if (!f.isOpen()) return;  // nothing was claimed there
  const uint64_t size = f.size(ec);
  // The handle is released before the erase, so the file is not held open while it is removed; a
  // size that could not be read erases nothing.
  f = files::File();
  // An empty claim that cannot be erased stays as an empty file: nothing of
  // the user's is lost, and the next print takes another name.
  if (!ec && size == 0) (void)fs.eraseIfPresent(path, ec);
}

}  // namespace kob::report
