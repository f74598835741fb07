// The due dates of a warehouse document from its payment code.
#include "books/warehouse/due_dates.h"

#include <cctype>
#include <optional>

#include "books/common/code_record.h"
#include "platform/core/text.h"

namespace kob::warehouse {

namespace {

// Reads up to `count` characters from `from` as a decimal number, skipping blanks, so " 30" and "3
// 0" both give 30. Any other non-digit makes the whole field 0, and a string that is too short
// stops at its end.
int digitsAt(const std::string& s, size_t from, size_t count) {
  int n = 0;
  for (size_t i = from; i < from + count && i < s.size(); ++i) {
    if (s[i] == ' ') continue;
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
    n = n * 10 + (s[i] - '0');
  }
  return n;
}

// The code as the table's key holds it: three digits when it is a number.
std::string codeKey(const std::string& code) {
  // A blank code becomes the default "001". Up to three digits are zero-padded on the left, so "7"
  // becomes "007". Any other code is only right-padded to width 3.
  std::string c = trimmed(code);
  if (c.empty()) c = "001";
  bool digits = c.size() <= 3;
  for (char ch : c) digits = digits && std::isdigit(static_cast<unsigned char>(ch));
  if (digits) c = std::string(3 - c.size(), '0') + c;
  return padRight(c, 3);
}

}  // namespace

PaymentTerms termsOf(const std::string& filler) {
  PaymentTerms t;
  t.monthEnd = !filler.empty() && filler[0] == '2';
  t.days = digitsAt(filler, 1, 3);
  t.instalments = digitsAt(filler, 4, 1);
  return t;
}

std::vector<Date> dueDates(const PaymentTerms& terms, Date date) {
  // With no date or no instalments, the date itself is the only due date.
  if (date.empty() || terms.instalments <= 0) return {date};
  Date base = date;
  // Month-end terms count from the month's last day. For example, the 10th of a 30-day month with
  // 30 days and 2 instalments gives a base of the 30th, with dues 30 and 60 days after it.
  if (terms.monthEnd) base = Date::fromYmd(date.year(), date.month(), Date::daysInMonth(date.year(), date.month()));
  std::vector<Date> out;
  for (int i = 1; i <= terms.instalments; ++i) out.push_back(base.plusDays(i * terms.days));
  return out;
}

std::vector<Date> dueDates(Runtime& rt, const std::string& code, Date date) {
  // A missing record or field leaves the document's own date as its one due date.
  const std::optional<std::string> filler = common::codeRecordField(rt, "P" + codeKey(code), "FILLER");
  if (!filler) return {date};
  return dueDates(termsOf(*filler), date);
}

}  // namespace kob::warehouse
