// The print of the whole stock situation (M_PRG224, "Complessivo"): the
// valuation `mrt` opened under the alias `mrs` and printed with layout
// "sitmag". Only a complete situation prints: one that did not balance
// left `mrs` without its period record, and is refused rather than the
// valuation of an earlier run being printed.
#pragma once

#include "books/common/outcome.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::stock {

inline constexpr const char* kValuationTables = "semnet\xA7pdc\xA7" "ana\xA7" "art\xA7mrs";

// With the tables above open; `device` as DATAPRINT takes it.
common::Outcome printValuation(Runtime& rt, const Value& device);

// The valuation of the closing stock (`mrt` and `art` open) printed with
// layout "srimini" when some article has a closing quantity and the user
// says so; `period` heads the pages.
common::Outcome printRemainders(Runtime& rt, const std::string& period, const common::Confirm& ask);

}  // namespace kob::stock
