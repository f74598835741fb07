// Nature of a VAT code, payment schedule, dates.
#include "books/fatturapa/fpa_rules.h"

#include "platform/core/text.h"

namespace kob::fatturapa {

// The checks run in order: regime RF02 first, then any 'M' in the VAT code, then the stored
// nature. A one-character stored nature is mapped to a code; an unknown one gives an empty text,
// not nothing. Any N6, stored or mapped, becomes N6.9 after 2020.
std::optional<std::string> FpaRules::nature(const std::string& regime, const std::string& vatCode,
                                            const std::string& stored, int currentYear) {
  if (trimmed(regime) == "RF02") return currentYear > 2020 ? "N2.2" : "N2";
  if (vatCode.find('M') != std::string::npos) return "N5";
  std::string n = trimmed(stored);
  if (n.empty()) return std::nullopt;
  if (n.size() == 1) {
    switch (n[0]) {
      case '2': n = "N3"; break;
      case '3': n = "N4"; break;
      case '6': case '7': n = "N5"; break;
      case '9': n = "N1"; break;
      case 'A': n = "N7"; break;
      case 'C': n = "N2"; break;
      case 'D': n = "N6"; break;
      default: n = ""; break;
    }
  }
  if (n == "N6" && currentYear > 2020) n = "N6.9";
  return n;
}

std::vector<Instalment> FpaRules::schedule(int64_t amount, const Terms& terms, const Date& documentDate,
                                           const Instalment& model) {
  // A count of 0 or less gives one instalment with no dates, since `d` is then 0.
  const int n = terms.count > 0 ? terms.count : 1;
  const int d = terms.count > 0 ? terms.days : 0;
  Date ref = documentDate;
  if (terms.count > 0 && terms.endOfMonth && !documentDate.empty())
    ref = Date::fromYmd(documentDate.year(), documentDate.month(),
                        Date::daysInMonth(documentDate.year(), documentDate.month()));
  // Each share rounded half away from zero; the last one takes what is left.
  const int64_t share = (amount >= 0 ? amount * 2 + n : amount * 2 - n) / (2 * n);
  std::vector<Instalment> out;
  int64_t given = 0;
  for (int i = 1; i <= n; ++i) {
    Instalment x = model;
    // Dates are set only for positive days. The i-th due date is i times the days after the
    // reference date.
    if (d > 0) {
      x.referenceDate = isoDate(ref);
      x.days = d * i;
      x.dueDate = isoDate(ref.plusDays(d * i));
    }
    x.amount = i == n ? amount - given : share;
    given += x.amount;
    out.push_back(std::move(x));
  }
  return out;
}

std::string FpaRules::isoDate(const Date& d) {
  if (d.empty()) return "";
  const std::string s = d.dtos();
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
}

}  // namespace kob::fatturapa
