// Preparation of a data root with the pilot and the demo company.
#include "books/company/pilot/pilot_demo.h"

#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "books/common/municipality_table.h"
#include "books/company/pilot/pilot_company.h"
#include "platform/files/filesystem.h"

namespace kob::company {
namespace {

// Whether the year folder holds a company with `code`.
bool present(Runtime& rt, std::string_view year, std::string_view code) {
  return !common::CompanyFolders::withCode(rt.service<files::FileSystem>(), common::DataPaths(rt).yearFolder(year), code).empty();
}

// For example, "Azienda pilota 999: creata", or ": non creata, " followed by the problem.
std::string line(std::string_view what, bool ok, const std::string& problem) {
  return std::string(what) + (ok ? ": creata" : ": non creata, " + problem);
}

}  // namespace

bool PilotDemo::prepare(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string pilot = "Azienda pilota " + std::string(PilotCompany::kCode);
  const std::string demo = "Azienda " + std::string(kCode) + " " + kCompanyName;
  std::string problem;
  // An existing pilot is kept and reported. A failed creation stops here, because the demo company
  // is copied from the pilot.
  if (present(rt, year, PilotCompany::kCode)) {
    report.push_back(pilot + ": gi\xE0 presente");
  } else {
    bool ok = PilotCompany::create(rt, year, problem);
    report.push_back(line(pilot, ok, problem));
    if (!ok) return false;
  }
  // The demo company is copied with folder name "demo" and code "001" only when the year has no
  // company with that code.
  if (present(rt, year, kCode)) {
    report.push_back(demo + ": gi\xE0 presente");
  } else {
    bool ok = PilotCompany::copyTo(rt, year, kName, kCode, kCompanyName, problem);
    report.push_back(line(demo, ok, problem));
    if (!ok) return false;
  }
  // The municipalities table is checked even when both companies already existed, and its outcome
  // is the result.
  bool ok = common::MunicipalityTable::ensure(rt);
  report.push_back(std::string("Archivio dei comuni: ") + (ok ? "presente" : "non creato"));
  return ok;
}

}  // namespace kob::company
