// The encoders: every width is filled exactly, numbers by the one rounding
// rule, dates as "ddmmyyyy".
#include "books/taxfiles/field_codes.h"

#include <array>
#include <cmath>

#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::taxfiles {
namespace {

double numberOf(const Value& v) {
  if (v.isNumber()) return v.asNumber();
  if (v.isText()) return parseNumber(trimmed(v.asText()));
  return 0.0;
}

std::string digitsOf(long long n) { return std::to_string(n < 0 ? -n : n); }

std::string rightAligned(std::string s, size_t width, char fill) {
  if (s.size() > width) return std::string(width, '*');
  return std::string(width - s.size(), fill) + s;
}

std::string ddmmyyyy(Date d) {
  int y = 0, m = 0, day = 0;
  d.ymd(y, m, day);
  return rightAligned(std::to_string(day), 2, '0') + rightAligned(std::to_string(m), 2, '0') +
         rightAligned(std::to_string(y), 4, '0');
}

std::string textOf(const Value& v) {
  if (v.isText()) return v.textCopy();
  if (v.isNumber()) return shortestDecimal(v.asNumber());
  if (v.isDate()) return v.asDate().empty() ? std::string() : ddmmyyyy(v.asDate());
  return {};
}

std::string fitted(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::optional<std::string> formatta(const Value& value, std::string_view type, size_t width) {
  if (type == "CB") return std::string(value.isEmpty() ? "0" : "1");
  if (type == "CE") return std::string(value.isEmpty() ? "01" : "10");
  if (type != "NN" && type != "NU") return std::nullopt;
  const long long n = std::llround(roundHalfAway(numberOf(value), 0));
  if (type == "NN") return n == 0 ? std::string(width, ' ') : rightAligned(std::to_string(n), width, ' ');
  if (n >= 0) return rightAligned(digitsOf(n), width, '0');
  if (width < 2) return std::string(width, '*');
  const std::string body = rightAligned(digitsOf(n), width - 1, '0');
  return body.find('*') == std::string::npos ? "-" + body : std::string(width, '*');
}

std::string fdata(const Value& value) {
  if (value.isText()) return dtosi(Value::date(Date::parse(trimmed(value.asText()), "dd/mm/yyyy", 1900)));
  return dtosi(value);
}

std::string dtosi(const Value& value) {
  if (!value.isDate() || value.asDate().empty()) return "00000000";
  return ddmmyyyy(value.asDate());
}

std::optional<std::string> campoNonPosiz(std::string_view code, int column, std::string_view type, const Value& value) {
  constexpr size_t kWidth = 16;
  if (column < 0 || column > 999) return std::nullopt;
  std::string head = fitted(std::string(code), 5) + rightAligned(std::to_string(column), 3, '0');
  static constexpr std::array<std::string_view, 6> kTexts = {"AN", "CF", "PI", "PN", "PR", "PE"};
  for (std::string_view t : kTexts)
    if (type == t) return head + fitted(textOf(value), kWidth);
  if (type == "DA" || type == "DT") {
    const std::string text = value.isDate() ? dtosi(value) : trimmed(textOf(value));
    return head + rightAligned(text, kWidth, ' ');
  }
  if (type == "NU" || type == "CB" || type == "NP") {
    long long n = static_cast<long long>(std::trunc(numberOf(value)));
    if (type == "NP" && n < 0) n = -n;
    return head + rightAligned(std::to_string(n), kWidth, ' ');
  }
  return std::nullopt;
}

char segnoSezione(Cents debit, Cents credit) {
  if ((debit + credit).count() == 0) return ' ';
  return (debit - credit).count() >= 0 ? 'P' : 'N';
}

std::string statusCds(std::string_view flag) {
  const std::string f = trimmed(flag);
  if (f.empty()) return "NON PRONTA";
  if (f == "N") return "NON TENUTA";
  if (f == "P") return "PRONTA";
  if (f == "T") return "TRASMESSA";
  return {};
}

bool extraCee(std::string_view country) {
  static constexpr std::array<std::string_view, 29> kUnion = {
      "AT", "BE", "BG", "CY", "HR", "DK", "EE", "FI", "FR", "DE", "GB", "EL", "GR", "IE", "IT",
      "LV", "LT", "LU", "MT", "NL", "PL", "PT", "CZ", "SK", "RO", "SI", "ES", "SE", "HU"};
  const std::string c = upperAscii(trimmed(country));
  for (std::string_view u : kUnion)
    if (c == u) return false;
  return true;
}

}  // namespace kob::taxfiles
