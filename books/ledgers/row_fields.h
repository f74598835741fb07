// Typed read of a journal row's date field for the ledgers' lists: the empty
// date when blank.
#pragma once

#include <string_view>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::ledgers {

inline Date dateField(dbf::WorkArea& a, std::string_view field) {
  const Value v = a.value(field);
  return v.isDate() ? v.asDate() : Date();
}

}  // namespace kob::ledgers
