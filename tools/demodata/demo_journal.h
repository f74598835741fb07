// DemoJournal: a sample month of plain journal documents (type "P ",
// January of the year) for the demo company, saved through the journal's
// own save routine, so that a new user finds books to look at. A company
// whose journal already holds rows is left as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoJournal {
 public:
  // Adds the documents to the demo company of `year`; `report` gets one
  // line (Italian). False when a document could not be saved.
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
