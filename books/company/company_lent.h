// CompanyLent: the functions of the modules above the company module that it
// calls, lent by each module when it registers (a service of the Runtime). An
// empty slot is a module not in the program: the caller says so in Italian.
#pragma once

#include "platform/lang/named_call.h"

namespace kob::company {

struct CompanyLent {
  LentFunction zipAz;  // the archives module: the backup of the company's year (prefix) -> logical
  LentFunction testVer;  // the archives module: the archive version test (version, code) -> logical, true: stop
  // The archives module: an interrupted restore of the current company
  // folder finished or undone, before any of its tables opens -> logical,
  // false: the company must not be opened (the user has been told).
  LentFunction interruptedRestore;
};

}  // namespace kob::company
