// Running a code list's maintenance screen.
#include "books/masterdata/codes_screens.h"

#include "books/masterdata/table_right.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/master/master_forms.h"
#include "vorlan/data/table_open.h"
#include "vorlan/users/user_login.h"

namespace kob::masterdata {

// Returns false without running anything when the user lacks the tables right or the files cannot
// be opened. `tabe` is selected in code order before the master driver runs, so the list starts on
// it.
bool runCodeList(Runtime& rt, const char* codeForm) {
  if (!users::okUte(rt, kTablesRight)) return false;
  if (!data::netAprFile(rt, "semnet\xA7tabe")) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  if (dbf::WorkArea* tabe = areas.find("tabe")) {
    areas.select(tabe->number());
    tabe->setOrder(1);
  }
  master::runMasterMaintenance(rt, codeForm);
  return true;
}

}  // namespace kob::masterdata
