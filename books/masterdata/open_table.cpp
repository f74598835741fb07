// Opening a table by name for a look-up.
#include "books/masterdata/open_table.h"

#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_open.h"

namespace kob::masterdata {

// A table already open is returned without touching the selection. Otherwise getArea may select
// the new area, so the previous area is reselected if it still exists.
dbf::WorkArea* openTable(Runtime& rt, const char* name) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (dbf::WorkArea* a = areas.find(name)) return a;
  const int old = areas.currentNumber();
  const bool ok = data::getArea(rt, name, false, false);
  if (areas.area(old)) areas.select(old);
  return ok ? areas.find(name) : nullptr;
}

}  // namespace kob::masterdata
