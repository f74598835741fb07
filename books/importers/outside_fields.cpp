// The pieces of a line of an outside file: texts, numbers and dates.
#include "books/importers/outside_fields.h"

#include "platform/core/text.h"

namespace kob::importers {

namespace {

std::optional<Date> dateOfParts(std::string_view d, std::string_view m, std::string_view y) {
  // Digits are checked before std::stoi, so blanks or signs inside a part give nothing instead of
  // being read as a number.
  if (!digitsOnly(d) || !digitsOnly(m) || !digitsOnly(y)) return std::nullopt;
  const Date date = Date::fromYmd(std::stoi(std::string(y)), std::stoi(std::string(m)), std::stoi(std::string(d)));
  // Date::fromYmd gives the empty date for a day that does not exist, such as day 31 of month 2.
  if (date.empty()) return std::nullopt;
  return date;
}

}  // namespace

// Each separator ends a field: "a;;b" gives "a", "", "b", a trailing separator adds a last empty
// field, and an empty line gives one empty field.
std::vector<std::string> splitFields(std::string_view line, char separator) {
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    const size_t at = line.find(separator, from);
    out.emplace_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

std::string field(const std::vector<std::string>& fields, size_t n) {
  // Counting starts at 1, so n = 0 gives "" just like a number past the last field.
  return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
}

std::optional<Date> compactDate(std::string_view text) {
  // Blank text is accepted as the empty date, which differs from the nothing returned for a bad
  // text.
  if (trimmedView(text).empty()) return Date();
  if (text.size() != 8) return std::nullopt;
  // Day is characters 0-1, month 2-3, year 4-7.
  return dateOfParts(text.substr(0, 2), text.substr(2, 2), text.substr(4, 4));
}

std::optional<std::string> sixDigits(std::string_view text) {
  while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits || text.size() > 6) return std::nullopt;
  return std::string(6 - text.size(), '0') + std::string(text);
}

}  // namespace kob::importers
