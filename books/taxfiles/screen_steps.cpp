// The shared steps of the screens.
#include "books/taxfiles/screen_steps.h"

#include "books/taxfiles/company_walk.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"

namespace kob::taxfiles {

// Gives "" when `tabe` cannot be opened. On success it closes every open work area, not only
// `tabe`.
std::string proposedResponsible(Runtime& rt) {
  if (!data::netAprFile(rt, "tabe")) return {};
  const std::string r = CompanyWalk::responsibleOf(rt);
  (void)rt.service<dbf::WorkAreas>().closeAll();
  return r;
}

bool askForm(Runtime& rt, const char* form) {
  // If the data-entry step is not registered, the result is empty and this counts as not
  // confirmed, just like a non-logical or false answer.
  const std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text(form)});
  return done && done->isLogical() && done->asLogical();
}

}  // namespace kob::taxfiles
