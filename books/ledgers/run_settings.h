// What the ledgers read of the run's settings: whether the warehouse is
// kept (the public MAGA) and the current year (the public CODAN).
#pragma once

#include <cstdlib>

#include "platform/core/date.h"
#include "platform/core/text.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::ledgers {

inline bool warehouseKept(Runtime& rt) {
  const Value* maga = rt.service<Variables>().find("MAGA");
  return maga && maga->isLogical() && maga->asLogical();
}

// 1 January or 31 December of the current year.
inline Date yearBound(Runtime& rt, bool end) {
  const int year = std::atoi(trimmed(rt.service<Variables>().text("CODAN")).c_str());
  return end ? Date::fromYmd(year, 12, 31) : Date::fromYmd(year, 1, 1);
}

}  // namespace kob::ledgers
