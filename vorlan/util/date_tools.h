// Date helpers of the program: a date from its numeric parts and the last day
// of a month. The empty date is a valid value throughout.
#pragma once

#include "platform/core/date.h"

namespace kob::util {

// The date of a 4-digit year, 2-digit month and 2-digit day; the empty date
// when they do not form a valid date (29 February of a common year, month 13,
// a year outside 1..9999, non-integral parts).
Date dateFromParts(double year, double month, double day);

// The last day of the month of `d`; the empty date stays empty.
Date lastDayOfMonth(Date d);

}  // namespace kob::util
