// Outcomes and questions of the writers on the screen.
#include "books/common/outcome_box.h"

#include "vorlan/forms/message/msgbox.h"

namespace kob::common {

bool tell(Runtime& rt, const Outcome& outcome) {
  if (outcome.untold()) {
    if (outcome.ok()) forms::msgInfo(rt, outcome.message, outcome.title);
    else forms::msgStop(rt, outcome.message, outcome.title);
  }
  return outcome.ok();
}

Confirm askYesNo(Runtime& rt) {
  return [&rt](const std::string& question) { return forms::msgYesNo(rt, question); };
}

}  // namespace kob::common
