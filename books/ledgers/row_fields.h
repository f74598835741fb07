// Typed reads of a journal row's fields for the ledgers' lists: a date field
// (the empty date when blank) and an amount at the cent.
#pragma once

#include <string_view>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::ledgers {

inline Date dateField(dbf::WorkArea& a, std::string_view field) {
  const Value v = a.value(field);
  return v.isDate() ? v.asDate() : Date();
}

inline Cents centsField(dbf::WorkArea& a, std::string_view field) { return Cents::of(a.value(field).asNumber()); }

}  // namespace kob::ledgers
