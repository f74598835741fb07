// KOB_AMMCIV: the depreciation run as the user meets it: the tables opened
// (`csp` and `sfa` exclusively), the checks of the year and of the transit
// account, the date asked with form "datamm" when none is given, the quotas
// computed and written, then, on request, the documents ZA 000001 and
// 000002 written over those of an earlier run. Every table is closed at the
// end.
#pragma once

#include <optional>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

void runDepreciation(Runtime& rt, std::optional<Date> given);

}  // namespace kob::assets
