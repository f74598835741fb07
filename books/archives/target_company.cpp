// Company folders other than the current one.
#include "books/archives/target_company.h"

#include <filesystem>

#include "books/archives/company_copy.h"
#include "books/common/data_paths.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/users/user_presence.h"

namespace kob::archives {

namespace fs = std::filesystem;

// Delegates wholly to DataPaths::variableText.
std::string formText(Runtime& rt, const char* name) { return common::DataPaths::variableText(rt, name); }

// Example: root "/d/", year "A", name "Alfa ", code "01" gives wanted "alfa.01". An existing
// folder "ALFA.01" under "/d/A" is returned with its own spelling; otherwise the result is
// "/d/A/alfa.01". An unreadable year folder yields no entries, which gives the lower-case path.
std::string companyFolder(const CompanyPlace& p) {
  const fs::path year = fs::path(p.root) / p.year;
  const std::string wanted = lowerAscii(trimmed(p.name) + "." + p.code);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(year, ec))
    if (e.is_directory(ec) && lowerAscii(e.path().filename().string()) == wanted) return e.path().string();
  return (year / wanted).string();
}

// Points the default path and CODAZ at the other company so that iAmAlone tests it there, then
// restores both before closing. Work areas are closed before and after, so no area opened in one
// folder lasts into the other.
bool companyFree(Runtime& rt, const CompanyPlace& p) {
  const std::string folder = companyFolder(p);
  if (fileInFolder(folder, "tab" + p.code + ".dbf").empty()) return true;
  auto& areas = rt.service<dbf::WorkAreas>();
  areas.closeAll();
  Variables& v = rt.service<Variables>();
  const Value code = v.value("CODAZ");
  const std::string previous = rt.settings().defaultPath;
  rt.settings().defaultPath = folder + "/";
  v.assign("CODAZ", Value::text(p.code));
  const bool alone = users::iAmAlone(rt);
  v.assign("CODAZ", code);
  rt.settings().defaultPath = previous;
  areas.closeAll();
  return alone;
}

// The error_code overload of remove_all does not throw. A folder still present afterwards counts
// as a failure even with no error code set.
common::Outcome deleteCompanyFolder(const std::string& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (ec || fs::exists(folder))
    return common::Outcome::refused("Impossibile cancellare la cartella\n" + folder + "\n" + ec.message());
  return common::Outcome::done();
}

}  // namespace kob::archives
