// Decimal rounding and fixed-width number text.
#include "platform/core/number.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kob {

namespace {

// The shortest decimal digits of |value| and their decimal exponent: value =
// 0.d1d2...dn x 10^exponent.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits shortestDigits(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  Digits d;
  const size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits.push_back(s[i]);
  d.exponent = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
  return d;
}

}  // namespace

double roundHalfAway(double value, int decimals) {
  if (!std::isfinite(value) || value == 0.0) return value;
  Digits d = shortestDigits(value);
  const int keep = d.exponent + decimals;  // digits kept before the cut
  if (keep < 0) return 0.0;
  if (keep >= static_cast<int>(d.digits.size())) return value;
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  std::string kept = d.digits.substr(0, static_cast<size_t>(keep));
  int exponent = d.exponent;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
      ++exponent;
    }
  }
  if (kept.empty()) return 0.0;
  std::string text = "0." + kept + "e" + std::to_string(exponent);
  double out = std::strtod(text.c_str(), nullptr);
  return value < 0 ? -out : out;
}

std::optional<std::string> formatFixedChecked(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) return std::nullopt;
  double r = roundHalfAway(value, decimals);
  if (r == 0.0) r = 0.0;  // no "-0.00"
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return std::nullopt;
  const size_t len = static_cast<size_t>(res.ptr - buf);
  if (width <= 0) return std::string(buf, len);
  if (len > static_cast<size_t>(width)) return std::nullopt;
  std::string out(static_cast<size_t>(width) - len, ' ');
  out.append(buf, len);
  return out;
}

std::string formatFixed(double value, int width, int decimals) {
  if (auto s = formatFixedChecked(value, width, decimals)) return *s;
  return std::string(static_cast<size_t>(width > 0 ? width : 1), '*');
}

std::string shortestDecimal(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, static_cast<size_t>(res.ptr - buf));
}

namespace {

// Plain number texts (blanks, a sign, at most 15 digits with at most one ".",
// blanks) are what every numeric field holds, and strtod is slow for them.
// Up to 15 digits the digits as an integer and the power of ten are both
// exact doubles, and one division rounds correctly just as strtod does, so
// the result is the same double bit for bit. Anything else returns false.
constexpr int kExactDigits = 15;
constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool parsePlainNumber(std::string_view text, double& value, int& decimals) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint64_t mantissa = 0;
  int digits = 0;
  bool point = false;
  decimals = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (++digits > kExactDigits) return false;
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == ' ' && text.find_first_not_of(' ', i) == std::string_view::npos) {
      break;  // trailing blanks end the number as any other character does
    } else {
      return false;
    }
  }
  if (digits == 0) {
    value = 0.0;
    return true;
  }
  const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

double parseNumber(std::string_view text, int* decimalsOut) {
  double plain = 0.0;
  int plainDecimals = 0;
  if (parsePlainNumber(text, plain, plainDecimals)) {
    if (decimalsOut) *decimalsOut = plainDecimals;
    return plain;
  }
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string buf;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) buf.push_back(text[i++]);
  bool point = false;
  int decimals = 0;
  bool digits = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      buf.push_back(c);
      digits = true;
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      buf.push_back(c);
      point = true;
    } else {
      break;
    }
  }
  if (decimalsOut) *decimalsOut = decimals;
  if (!digits) return 0.0;
  return std::strtod(buf.c_str(), nullptr);
}

}  // namespace kob
