// The user right that the maintenance of code lists and of the chart of
// accounts needs.
#pragma once

namespace kob::masterdata {

inline constexpr int kTablesRight = 2;

}  // namespace kob::masterdata
