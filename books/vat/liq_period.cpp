// The period part of a settlement communication's key.
#include "books/vat/liq_period.h"

#include <cstdlib>

namespace kob::vat {
namespace {

// Quarter codes are this base plus the quarter: 21, 22, 23 and 25.
constexpr int kQuarterBase = 20;

const char* const kMonths[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                               "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

bool digits(const std::string& s) { return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9'; }

}  // namespace

std::string liqPeriodCode(const LiqPeriod& p) {
  // {3, false} gives "03" and {5, true} gives "25".
  const int n = p.quarter ? kQuarterBase + p.period : p.period;
  return (n < 10 ? "0" : "") + std::to_string(n);
}

std::optional<LiqPeriod> liqPeriodOf(const std::string& key, const std::string& xml) {
  // Characters 3-4 of the key, after the two-digit year, must be two digits.
  if (key.size() < 4 || !digits(key.substr(2, 2))) return std::nullopt;
  const int n = std::atoi(key.substr(2, 2).c_str());
  // Codes 21, 22, 23 and 25 are quarters. A code of 24, or of 26 and above, falls to the month
  // range and is refused.
  if (n > kQuarterBase && n <= kQuarterBase + 5 && n != kQuarterBase + 4) return LiqPeriod{n - kQuarterBase, true};
  if (n < 1 || n > 12) return std::nullopt;
  // Stored with the earlier codes: the text says which.
  const bool quarter = xml.find("Trimestre>") != std::string::npos;
  // In the earlier form, a quarter is valid only as 1, 2, 3 or 5.
  if (quarter && (n == 4 || n > 5)) return std::nullopt;
  return LiqPeriod{n, quarter};
}

std::string liqPeriodName(const LiqPeriod& p) {
  std::string name;
  // Period 5 is named as the fourth quarter. resize pads, or cuts, to 12: "Settembre" gets three
  // spaces.
  if (p.quarter)
    name = std::to_string(p.period > 3 ? 4 : p.period) + "\xB0 trimestre";
  else if (p.period >= 1 && p.period <= 12)
    name = kMonths[p.period - 1];
  name.resize(12, ' ');
  return name;
}

}  // namespace kob::vat
