// The depreciation of every asset for the current year: the year's quota
// records of `sfa` made what the run computes (one per asset that gets
// one, none of any other) and the year-end values of each asset of `csp`
// (VALAMMF, FONDOFF, VALCONF, FONDOFFD, STORICOD; a type "P" past its first
// year becomes "S"), only what changes written, all in one write of the
// all-or-nothing writer. Both
// tables, and `tabe` for the categories, are open; nothing is shown.
#pragma once

#include "books/common/outcome.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

struct RunDate {
  int year = 0;
  Date date;           // DAMM
  int yearLength = 0;  // Y
};

class DepreciationRun {
 public:
  static common::Outcome run(Runtime& rt, const RunDate& when);
};

}  // namespace kob::assets
