// The period part of a settlement communication's key (PROTINV = two-digit
// year + two-character period + version): "01".."12" for a month, "21",
// "22", "23" and "25" for the quarters (the fourth written 5, as the
// communication has it), so that a month and a quarter of one year never
// share a key when the settlement regime changes inside the year.
//
// Keys stored before the quarters had their own codes wrote a quarter as
// "01".."03" and "05": such a key is read as a quarter when its text holds
// "Trimestre", as a month otherwise.
#pragma once

#include <optional>
#include <string>

namespace kob::vat {

struct LiqPeriod {
  int period = 0;  // month 1-12, or quarter 1-3 and 5 for the fourth
  bool quarter = false;
};

// The two characters of a period ("03", "22", "25").
std::string liqPeriodCode(const LiqPeriod& p);
// The period of a stored key and its XML text; nothing for a key that is
// not a settlement's (invoice data, too short, no period).
std::optional<LiqPeriod> liqPeriodOf(const std::string& key, const std::string& xml);
// The period's name padded to 12: "n° trimestre" or the month's name.
std::string liqPeriodName(const LiqPeriod& p);

}  // namespace kob::vat
