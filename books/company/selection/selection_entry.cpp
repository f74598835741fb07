// The menu item of the company and year selection.
#include "books/company/selection/selection_entry.h"

#include "books/company/selection/selection_sequence.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/util/command_line.h"

namespace kob::company {

void SelectionEntry::run(Runtime& rt) {
  if (rt.service<util::CommandLine>().switchValue("/R:") == kLauncher) {
    forms::msgStop(rt, kRefusal);
  } else {
    CompanySelection(rt, SelectionArgs{}).run();
  }
  CompanySelection::setWarehouseFlag(rt);
}

}  // namespace kob::company
