// The work-area stack of PUSHAREA and POPAREA.
#include "vorlan/data/area_stack.h"

#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"

namespace kob::data {

// Returns getArea's result, but the stack grows either way, so every push needs a matching pop.
bool AreaStack::push(std::string_view name, bool reopen, bool exclusive) {
  areas_.push_back(rt_.service<dbf::WorkAreas>().currentNumber());
  return getArea(rt_, name, reopen, exclusive);
}

bool AreaStack::pop() {
  // After the error is raised, the stack stays empty and the selected area is unchanged.
  if (areas_.empty()) {
    Ref<ErrorObject> err = makeError(0, kStackError, "VORLAN", "Database Stack error", "POPAREA");
    err->severity = es::kError;
    rt_.raise(err);
    return false;
  }
  int n = areas_.back();
  areas_.pop_back();
  // Reselects the area number saved by the matching push, last in, first out.
  rt_.service<dbf::WorkAreas>().select(n);
  return true;
}

}  // namespace kob::data
