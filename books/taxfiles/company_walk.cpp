// The walk over the year's companies, the current one put back at the end.
#include "books/taxfiles/company_walk.h"

#include "books/common/code_record.h"
#include "books/common/data_paths.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_area.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"

namespace kob::taxfiles {

// The year, default path and company code are captured here so the destructor can restore them.
// The company list is read once, from the year's folder.
CompanyWalk::CompanyWalk(Runtime& rt)
    : rt_(rt),
      year_(trimmed(rt.service<Variables>().text("CODAN"))),
      path_(rt.settings().defaultPath),
      code_(rt.service<Variables>().text("CODAZ")),
      common_(upperAscii(common::DataPaths(rt).common())),
      all_(common::CompanyFolders::all(rt.service<files::FileSystem>(), common::DataPaths(rt).yearFolder(year_))) {}

// Closes every work area, common ones included, and then restores the default path and CODAZ. This
// runs however the walk ends.
CompanyWalk::~CompanyWalk() {
  (void)rt_.service<dbf::WorkAreas>().closeAll();
  rt_.settings().defaultPath = path_;
  rt_.service<Variables>().setPublic("CODAZ", Value::text(code_));
}

void CompanyWalk::closeCompanyTables() {
  dbf::WorkAreas& areas = rt_.service<dbf::WorkAreas>();
  for (const int n : areas.openAreas()) {
    dbf::WorkArea* wa = areas.area(n);
    // Both sides are compared in upper case, so the spelling case of a path does not matter. A
    // table whose path starts with the common folder stays open.
    if (wa && !upperAscii(wa->table().path()).starts_with(common_)) (void)areas.close(n);
  }
}

void CompanyWalk::enter(const common::CompanyFolder& c) {
  // The previous company's tables are closed before CODAZ and the path change, so none of them
  // stays open under the new company.
  closeCompanyTables();
  rt_.service<Variables>().setPublic("CODAZ", Value::text(c.code));
  // The folder is spelled as listed on disk: its spelling is not looked up again.
  rt_.settings().defaultPath = common::DataPaths(rt_).build(year_, c.folder);
}

bool CompanyWalk::open(const common::CompanyFolder& c, std::string_view tables) {
  enter(c);
  return data::netAprFile(rt_, tables);
}

bool CompanyWalk::open(const common::CompanyFolder& c, std::string_view tables, std::string_view inOrder) {
  // The tables of `inOrder` are opened without indexes only after `tables` opened successfully.
  return open(c, tables) && data::netAprFileWithoutIndexes(rt_, inOrder);
}

bool CompanyWalk::inCharge(std::string_view wanted) {
  const std::string w = trimmed(wanted);
  // A blank `wanted` accepts every company without reading A999.
  if (w.empty()) return true;
  return responsibleOf(rt_) == w;
}

std::string CompanyWalk::responsibleOf(Runtime& rt) {
  // Takes the first eight characters of A999 DESCR. Padding first lets a shorter or missing
  // description still give a result.
  return trimmed(padRight(common::codeRecordField(rt, "A999", "DESCR").value_or(""), 8).substr(0, 8));
}

std::string CompanyWalk::inUse(const common::CompanyFolder& c) {
  return "\xA7L'invio telematico dell'azienda " + c.folder +
         "\xA7non \xE8 possibile: il file \xE8 in uso da altro utente\xA7\xA7";
}

}  // namespace kob::taxfiles
