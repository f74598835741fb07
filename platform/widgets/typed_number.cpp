// readTypedNumber: the decimal and thousands marks of a typed number.
#include "platform/widgets/typed_number.h"

#include <algorithm>

namespace kob::widgets {

namespace {

// An empty string passes, so an empty whole or fraction part is accepted.
bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits of an integer part whose "." mark thousands; nothing when its
// groups are not those of thousands.
std::optional<std::string> thousands(std::string_view s, bool partial) {
  // Example: "1.234.5" gives "12345" when partial and nothing otherwise. A single group "0" is
  // accepted, but "0.123" is refused.
  std::string digits;
  bool first = true;
  for (;;) {
    const size_t dot = s.find('.');
    const std::string_view group = s.substr(0, dot);
    if (!allDigits(group)) return std::nullopt;
    const bool last = dot == std::string_view::npos;
    if (first) {
      if (group.empty() || group.size() > 3 || (!last && group.front() == '0')) return std::nullopt;
    } else if (group.size() != 3 && !(last && partial && group.size() < 3)) {
      return std::nullopt;
    }
    digits += group;
    if (last) return digits;
    s.remove_prefix(dot + 1);
    first = false;
  }
}

}  // namespace

std::string TypedNumber::plain() const {
  std::string s = negative ? "-" : "";
  // Zero keeps its sign here: negative with fraction "5" gives "-0.5".
  s += integer.empty() ? "0" : integer;
  if (!fraction.empty()) s += "." + fraction;
  return s;
}

bool hasNumberMark(std::string_view text) { return text.find_first_of(".,") != std::string_view::npos; }

std::optional<TypedNumber> readTypedNumber(std::string_view text, int decimals, bool partial) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  TypedNumber out;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    out.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Inner blanks and a second sign are refused here.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ','; }))
    return std::nullopt;
  const auto commas = std::count(text.begin(), text.end(), ',');
  const auto dots = std::count(text.begin(), text.end(), '.');
  if (commas > 1) return std::nullopt;
  std::string_view whole = text, fraction;
  if (commas == 1) {
    const size_t at = text.find(',');
    whole = text.substr(0, at);
    fraction = text.substr(at + 1);
    out.decimalMark = true;
  } else if (dots == 1) {
    const size_t at = text.find('.');
    // Example: "1.234" with 2 decimals is grouping and gives 1234. With 3 decimals it is 1.234.
    // "0.123" is not valid thousands, so it reads as a decimal and is then refused for too many
    // decimals.
    const bool grouping = text.size() - at - 1 == 3 && decimals < 3 && thousands(text, false).has_value();
    if (!grouping) {
      whole = text.substr(0, at);
      fraction = text.substr(at + 1);
      out.decimalMark = true;
    }
  }
  // A negative decimals count allows no decimals.
  if (!allDigits(fraction) || static_cast<int>(fraction.size()) > std::max(0, decimals)) return std::nullopt;
  std::optional<std::string> digits;
  // Short last groups are allowed only when no decimal mark was read, so "1.23,4" is refused.
  if (whole.find('.') == std::string_view::npos)
    digits = allDigits(whole) ? std::optional<std::string>(std::string(whole)) : std::nullopt;
  else
    digits = thousands(whole, partial && !out.decimalMark);
  if (!digits) return std::nullopt;
  const size_t nonZero = digits->find_first_not_of('0');
  out.integer = nonZero == std::string::npos ? std::string() : digits->substr(nonZero);
  out.fraction = std::string(fraction);
  // "-0,00" reads as not negative.
  if (out.integer.empty() && out.fraction.find_first_not_of('0') == std::string::npos) out.negative = false;
  return out;
}

}  // namespace kob::widgets
