// The plan of an import and the checks of its readers.
#include "books/importers/import_plan.h"

#include "platform/core/text.h"

namespace kob::importers {

namespace {

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

ImportPlan::ImportPlan(const SourceFile& source)
    : file(source.name), blankLineAt(source.blankLineAt), linesLeftUnread(source.linesLeftUnread) {}

void ImportPlan::refuse(int line, std::string reason) { refused.push_back({file, line, std::move(reason)}); }

std::string documentLabel(std::string_view type, std::string_view number, Date date) {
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
  if (s.empty()) return Cents();
  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  if (!allDigits(s) || s.size() > 17) return std::nullopt;
  int64_t n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return Cents::whole(negative ? -n : n);
}

std::optional<Cents> italianAmount(std::string_view text) {
  const std::string_view s = trimmedView(text);
  if (s.empty()) return std::nullopt;
  std::string plain;
  bool comma = false;
  for (char c : s) {
    if (c == '.') continue;
    if (c == ',') {
      if (comma) return std::nullopt;
      comma = true;
      plain += '.';
      continue;
    }
    if (c == ' ') return std::nullopt;
    plain += c;
  }
  if (plain == "-" || plain == "." || plain == "-." || plain.back() == '.') return std::nullopt;
  return Cents::ofFieldText(plain);
}

Date dayMonthYear(std::string_view text) {
  const std::string_view s = trimmedView(text);
  if (s.size() != 10 || s[2] != '/' || s[5] != '/') return Date();
  const std::string_view d = s.substr(0, 2), m = s.substr(3, 2), y = s.substr(6, 4);
  if (!allDigits(d) || !allDigits(m) || !allDigits(y)) return Date();
  return Date::fromYmd(number(y), number(m), number(d));
}

Date yymmdd(std::string_view text) {
  if (text.size() != 6 || !allDigits(text)) return Date();
  return Date::fromYmd(2000 + number(text.substr(0, 2)), number(text.substr(2, 2)), number(text.substr(4, 2)));
}

std::string columns(std::string_view line, size_t from, size_t to) {
  std::string out;
  for (size_t p = from; p <= to; ++p) out += p - 1 < line.size() ? line[p - 1] : ' ';
  return out;
}

}  // namespace kob::importers
