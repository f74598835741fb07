// The municipalities table written at start-up when it is missing or empty.
#include "books/common/municipality_start.h"

#include <memory>
#include <string>

#include "books/common/data_paths.h"
#include "books/common/municipality_table.h"
#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/window.h"

namespace kob::common {
namespace {

constexpr const char* kMunicipalitiesWait = "Attendere prego....\xA7\xA7Preparazione archivio comuni in corso";

// Whether the municipalities table of the common folder still has to be
// written (missing, or without records).
bool municipalitiesMissing(Runtime& rt) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  const std::string path = dbf::Table::tablePath(DataPaths(rt).common("com"));
  if (!fs.exists(path)) return true;
  dbf::TableOptions opt;
  opt.readOnly = true;
  opt.autoOpenIndex = false;
  Ref<ErrorObject> err;
  std::unique_ptr<dbf::Table> t = dbf::Table::open(fs, path, opt, err);
  return t && t->recCount() == 0;
}

}  // namespace

void ensureMunicipalities(Runtime& rt) {
  if (!municipalitiesMissing(rt)) return;
  forms::WaitWindow wait(rt, kMunicipalitiesWait);
  MunicipalityTable::ensure(rt);
}

}  // namespace kob::common
