// Date helpers of the program.
#include "vorlan/util/date_tools.h"

#include <cmath>

namespace kob::util {

namespace {

bool wholeInRange(double v, double lo, double hi) {
  // Rejects NaN, infinities and fractions, so 2.5 for a month gives the empty date rather than a
  // truncated one.
  return std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi;
}

}  // namespace

Date dateFromParts(double year, double month, double day) {
  if (!wholeInRange(year, 1, 9999) || !wholeInRange(month, 1, 12) || !wholeInRange(day, 1, 31))
    return Date();
  return Date::fromYmd(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

Date lastDayOfMonth(Date d) {
  if (d.empty()) return Date();
  int y, m, dd;
  d.ymd(y, m, dd);
  // Keeps the year and month of `d` and takes the day count from Date::daysInMonth.
  return Date::fromYmd(y, m, Date::daysInMonth(y, m));
}

}  // namespace kob::util
