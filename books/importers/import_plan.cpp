// The plan of an import and the checks of its readers.
#include "books/importers/import_plan.h"

#include "platform/core/text.h"

namespace kob::importers {

namespace {

bool allDigits(std::string_view s) {
  // An empty string is not all digits, so callers refuse a lone "-" and a whole part missing
  // before the comma, as in ",50".
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int number(std::string_view digits) {
  int n = 0;
  // Callers pass only checked runs of two to four digits, e.g. "2024" gives 2024.
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

ImportPlan::ImportPlan(const SourceFile& source)
    : file(source.name), blankLineAt(source.blankLineAt), linesLeftUnread(source.linesLeftUnread) {
  // Lines the source already refused become the plan's first refusals, under the plan's file name.
  for (const SourceLine& l : source.refused) refuse(l.number, l.text);
}

void ImportPlan::refuse(int line, std::string reason) { refused.push_back({file, line, std::move(reason)}); }

bool RepeatFilter::skip(ImportPlan& plan, const std::string& key, int booked, bool oneDocument) {
  // Each call counts one more meeting of `key`. For one document, a key met twice or already
  // booked is a repeat; otherwise the first `booked` meetings repeat, e.g. with booked 2 the third
  // meeting is kept.
  const int met = ++met_[key];
  const bool repeat = oneDocument ? met > 1 || booked > 0 : met <= booked;
  if (repeat) ++plan.duplicates;
  return repeat;
}

std::string documentLabel(std::string_view type, std::string_view number, Date date) {
  // A blank number shows as "(nuovo)" and the type is padded to two, e.g. "V2 15 del dd/mm/yyyy".
  const std::string shown = trimmed(number).empty() ? std::string("(nuovo)") : std::string(number);
  return padRight(type, 2) + " " + shown + " del " + date.format("dd/mm/yyyy");
}

bool insideCurrentYear(Date date, const ImportContext& ctx) { return !date.empty() && date.year() == ctx.year; }

std::string outsideYearReason(Date date, const ImportContext& ctx) {
  if (date.empty()) return "data non valida";
  return "data " + date.format("dd/mm/yyyy") + " fuori dall'anno " + std::to_string(ctx.year);
}

std::optional<Cents> centsDigits(std::string_view text) {
  std::string_view s = trimmedView(text);
  // Blank text is zero, not a failure.
  if (s.empty()) return Cents();
  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  // At most 17 digits keeps n within int64_t.
  if (!allDigits(s) || s.size() > 17) return std::nullopt;
  int64_t n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return Cents::whole(negative ? -n : n);
}

namespace {

// The digits of a whole part written with or without thousands points: with
// points, the first group has 1 to 3 digits and every other group 3.
std::optional<std::string> wholeDigits(std::string_view s) {
  // Without points the part must be plain digits. With points, "1.234.567" gives "1234567", while
  // "12.34" and "1234.567" are refused for their group sizes.
  if (s.find('.') == std::string_view::npos) return allDigits(s) ? std::optional<std::string>(s) : std::nullopt;
  std::string out;
  size_t groups = 0;
  for (size_t at = 0;; ++groups) {
    const size_t dot = s.find('.', at);
    const std::string_view g = s.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
    if (!allDigits(g) || g.size() > 3 || (groups > 0 && g.size() != 3)) return std::nullopt;
    out += g;
    if (dot == std::string_view::npos) return out;
    at = dot + 1;
  }
}

}  // namespace

std::optional<Cents> italianAmount(std::string_view text) {
  std::string_view s = trimmedView(text);
  std::string plain;
  // The sign is taken off before the groups are checked and is put back in front of the rebuilt
  // digits.
  if (!s.empty() && s.front() == '-') {
    plain = "-";
    s.remove_prefix(1);
  }
  const size_t comma = s.find(',');
  const std::optional<std::string> whole = wholeDigits(s.substr(0, comma));
  if (!whole) return std::nullopt;
  plain += *whole;
  if (comma != std::string_view::npos) {
    const std::string_view decimals = s.substr(comma + 1);
    // Only one or two decimals are accepted: "-1.234,5" becomes "-1234.5" for Cents::ofFieldText,
    // while "1,234" is refused.
    if (decimals.empty() || decimals.size() > 2 || !allDigits(decimals)) return std::nullopt;
    plain += "." + std::string(decimals);
  }
  return Cents::ofFieldText(plain);
}

Date dayMonthYear(std::string_view text) {
  const std::string_view s = trimmedView(text);
  // Only the layout and the digits are checked here; the values go to Date::fromYmd as they stand.
  if (s.size() != 10 || s[2] != '/' || s[5] != '/') return Date();
  const std::string_view d = s.substr(0, 2), m = s.substr(3, 2), y = s.substr(6, 4);
  if (!allDigits(d) || !allDigits(m) || !allDigits(y)) return Date();
  return Date::fromYmd(number(y), number(m), number(d));
}

Date yymmdd(std::string_view text) {
  if (text.size() != 6 || !allDigits(text)) return Date();
  // The two-digit year is read as 2000 to 2099.
  return Date::fromYmd(2000 + number(text.substr(0, 2)), number(text.substr(2, 2)), number(text.substr(4, 2)));
}

std::string columns(std::string_view line, size_t from, size_t to) {
  std::string out;
  // Positions start at 1 and `to` is inclusive. Positions past the end of the line read as blanks,
  // so the result always has to - from + 1 characters.
  for (size_t p = from; p <= to; ++p) out += p - 1 < line.size() ? line[p - 1] : ' ';
  return out;
}

}  // namespace kob::importers
