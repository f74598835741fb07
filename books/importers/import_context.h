// ImportContext: what an import needs of the running session: the runtime
// (tables open in it), the current year, today, the user code written on
// the rows and the company folder. Made once when an importer starts; tests
// make their own.
#pragma once

#include <string>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::importers {

struct ImportContext {
  Runtime& rt;
  int year = 0;        // the current year: every date written falls in it
  Date today;
  std::string user;    // 3 characters, blank when none
  std::string folder;  // the company's data folder, "/" ended
  // The part of the company folder's name before ".", upper case.
  std::string companyName() const;
};

// The session's context: CODAN, today's date, the logged user and the
// current data folder.
ImportContext sessionContext(Runtime& rt);

}  // namespace kob::importers
